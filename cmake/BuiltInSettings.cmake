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
foreach(page LANQUE_ABOUT_PAGE LANQUE_AD_PAGE LANQUE_DIRECTORY_PAGE)
    lanque_check_page(${page})
endforeach()
lanque_check_number(LANQUE_DEFAULT_QQ_NUMBER 9)
lanque_check_number(LANQUE_DEFAULT_GROUP_NUMBER 8)
if(NOT LANQUE_WANGWANG_CHARSET MATCHES "^(GB18030|UTF-8)$")
    message(FATAL_ERROR "LANQUE_WANGWANG_CHARSET='${LANQUE_WANGWANG_CHARSET}' must be GB18030 or UTF-8")
endif()
