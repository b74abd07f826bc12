# Built-in service hosts, the maker's pages and the default numbers.
# Each is a cache variable so that packagers and test builds can point the
# program elsewhere; the values are compiled in and never read at run time.

set(LANQUE_QQ_PRESENCE_HOST "wpa.qq.com" CACHE STRING
    "Host of the QQ status-image and temporary-chat service")
set(LANQUE_QQ_GROUP_HOST "qun.qq.com" CACHE STRING "Host of the QQ group pages")
set(LANQUE_WANGWANG_HOST "amos.alicdn.com" CACHE STRING
    "Host of the Wangwang presence and message service")
set(LANQUE_TRADE_MESSENGER_HOST "amos.im.alisoft.com" CACHE STRING
    "Host of the trade messenger's web message service")
set(LANQUE_WANGWANG_IMAGE_HOST "img.alisoft.com" CACHE STRING
    "Host that serves the Wangwang status images")
set(LANQUE_REFERRER_SITE "www.shizhu.cn" CACHE STRING
    "Site that the QQ chat address names as its origin")
set(LANQUE_ABOUT_PAGE "http://www.shizhu.cn/" CACHE STRING "The maker's About page")
set(LANQUE_AD_PAGE "http://idc.shizhu.cn/" CACHE STRING "The maker's advertisement page")
set(LANQUE_DIRECTORY_PAGE "http://www.shizhu.cn/cn" CACHE STRING "The maker's web directory page")
set(LANQUE_DEFAULT_QQ_NUMBER "123456789" CACHE STRING "QQ number shown at start (9 digits)")
set(LANQUE_DEFAULT_GROUP_NUMBER "12345678" CACHE STRING
    "QQ group number put back after a refused group number (8 digits)")

set(LANQUE_SERVICE_SITES "" CACHE STRING
    "Domains the browser panes may reach, separated by ';' or blanks; empty: the registrable domains of the service hosts")
set(LANQUE_MAINTAINER "lanque developers <lanque@shizhu.cn>" CACHE STRING
    "Maintainer of the Debian package: a name and a mail address")
if(NOT LANQUE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+[.][a-z]+>$")
    message(FATAL_ERROR "LANQUE_MAINTAINER='${LANQUE_MAINTAINER}' is not 'Name <address@domain>'")
endif()
set(LANQUE_WANGWANG_CHARSET "GB18030" CACHE STRING
    "Character set of the account in the Wangwang and trade-messenger addresses (GB18030 or UTF-8)")

# A host is a lower-case DNS name or IPv4 address, optionally with a port.
# Lower case matters: the engine lower-cases hosts, and the offline image
# address is compared with the reached address letter for letter.
function(lanque_check_host name)
    set(value "${${name}}")
    if(value STREQUAL "")
        message(FATAL_ERROR "${name} is empty: give a host name such as example.com or 127.0.0.1:8080")
    endif()
    if(NOT value MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]+)?$")
        message(FATAL_ERROR "${name}='${value}' is not a host: use a lower-case host name or IPv4 "
                            "address, optionally followed by :port, with no scheme or path")
    endif()
    if(value MATCHES ":([0-9]+)$" AND CMAKE_MATCH_1 GREATER 65535)
        message(FATAL_ERROR "${name}='${value}' has a port above 65535")
    endif()
endfunction()

function(lanque_check_page name)
    set(value "${${name}}")
    if(NOT value MATCHES "^https?://[^/?#:@ ]+(:[0-9]+)?(/[^ \"\\\\]*)?$")
        message(FATAL_ERROR "${name}='${value}' is not a web page address: it must start with "
                            "http:// or https://, name a host and contain no blanks, quotes or backslashes")
    endif()
endfunction()

function(lanque_check_number name digits)
    set(value "${${name}}")
    string(LENGTH "${value}" length)
    if(NOT value MATCHES "^[0-9]+$" OR NOT length EQUAL digits)
        message(FATAL_ERROR "${name}='${value}' must be exactly ${digits} digits")
    endif()
endfunction()

foreach(host LANQUE_QQ_PRESENCE_HOST LANQUE_QQ_GROUP_HOST LANQUE_WANGWANG_HOST
        LANQUE_TRADE_MESSENGER_HOST LANQUE_WANGWANG_IMAGE_HOST LANQUE_REFERRER_SITE)
    lanque_check_host(${host})
endforeach()
set(LANQUE_SCREENSHOTS_ADDRESS "https://www.shizhu.cn/lanque/screenshots" CACHE STRING
    "Where this repository's docs/screenshots/scale1 is published: the software centres' pictures")
foreach(page LANQUE_ABOUT_PAGE LANQUE_AD_PAGE LANQUE_DIRECTORY_PAGE LANQUE_SCREENSHOTS_ADDRESS)
    lanque_check_page(${page})
endforeach()
# Each picture's address: the folder's, one slash, the file's name.
string(REGEX REPLACE "/+$" "" screenshots "${LANQUE_SCREENSHOTS_ADDRESS}")
foreach(panel qq wangwang other)
    string(TOUPPER ${panel} name)
    set(LANQUE_SCREENSHOT_${name} "${screenshots}/${panel}.png")
endforeach()
message(STATUS "the software centres' pictures: ${LANQUE_SCREENSHOT_QQ} ${LANQUE_SCREENSHOT_WANGWANG} "
               "${LANQUE_SCREENSHOT_OTHER}")
lanque_check_number(LANQUE_DEFAULT_QQ_NUMBER 9)
lanque_check_number(LANQUE_DEFAULT_GROUP_NUMBER 8)
if(NOT LANQUE_WANGWANG_CHARSET MATCHES "^(GB18030|UTF-8)$")
    message(FATAL_ERROR "LANQUE_WANGWANG_CHARSET='${LANQUE_WANGWANG_CHARSET}' must be GB18030 or UTF-8")
endif()

# The sites the panes may reach: given, or each pane host's registrable domain
# by the public suffix list (an IP address, or a name the list does not know,
# stands for itself).
function(lanque_registrable_domain host out)
    string(REGEX REPLACE ":[0-9]+$" "" name "${host}")
    if(name MATCHES "^[0-9.]+$")
        set(${out} "${name}" PARENT_SCOPE)
        return()
    endif()
    find_program(LANQUE_PSL psl)
    if(NOT LANQUE_PSL)
        message(FATAL_ERROR "Deriving LANQUE_SERVICE_SITES needs the psl tool (Debian package psl); "
                            "install it or give LANQUE_SERVICE_SITES")
    endif()
    execute_process(COMMAND ${LANQUE_PSL} --batch --print-reg-domain "${name}"
                    OUTPUT_VARIABLE domain OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed OR domain STREQUAL "" OR domain STREQUAL "(null)")
        set(domain "${name}")
    endif()
    set(${out} "${domain}" PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "[ \t]+" ";" LANQUE_SERVICE_SITE_LIST "${LANQUE_SERVICE_SITES}")
list(REMOVE_ITEM LANQUE_SERVICE_SITE_LIST "")
# A site given by hand is a domain name with at least one dot (so never a whole
# top-level domain) or an IPv4 address.
foreach(site IN LISTS LANQUE_SERVICE_SITE_LIST)
    if(NOT site MATCHES "^[a-z0-9]([a-z0-9.-]*[a-z0-9])?$" OR NOT site MATCHES "[.]")
        message(FATAL_ERROR "LANQUE_SERVICE_SITES: '${site}' is not a site: use lower-case domain "
                            "names such as qq.com, or IPv4 addresses, without scheme, port or path")
    endif()
endforeach()
if(NOT LANQUE_SERVICE_SITE_LIST)
    foreach(host LANQUE_QQ_PRESENCE_HOST LANQUE_WANGWANG_HOST LANQUE_TRADE_MESSENGER_HOST
            LANQUE_WANGWANG_IMAGE_HOST)
        lanque_registrable_domain("${${host}}" site)
        list(APPEND LANQUE_SERVICE_SITE_LIST "${site}")
    endforeach()
endif()
list(REMOVE_DUPLICATES LANQUE_SERVICE_SITE_LIST)
string(JOIN " " LANQUE_SERVICE_SITES_BUILT_IN ${LANQUE_SERVICE_SITE_LIST})
message(STATUS "Sites the browser panes may reach: ${LANQUE_SERVICE_SITES_BUILT_IN}")
