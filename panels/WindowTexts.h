#pragma once

#include <QString>

// Every text the window shows: captions, tooltips, names for screen readers,
// messages, notices and box titles, each used exactly as it stands.
namespace lanque::texts {

// The window and its banner; the title is the window's caption, the banner's
// title and its name.
inline const QString WindowTitle = QStringLiteral("蓝鹊在线聊天工具");
inline const QString AboutCaption = QStringLiteral("石竹站点");
inline const QString AboutTip = QStringLiteral("石竹主力站点");
inline const QString AdCaption = QStringLiteral("石竹建站");
inline const QString AdTip = QStringLiteral("域名空间注册，享受站长生活");
inline const QString DirectoryCaption = QStringLiteral("网址导航");
inline const QString DirectoryTip = QStringLiteral("全国网址导航，还有常州地区导航");
inline const QString Slogan = QStringLiteral("集QQ、MSN、SKYPE、雅虎和淘宝于一体在线聊天工具");

// The panel buttons and frames.
inline const QString QqTab = QStringLiteral("QQ工具");
inline const QString WangwangTab = QStringLiteral("旺旺工具");
inline const QString OtherTab = QStringLiteral("其他工具");
inline const QString QqFrame = QStringLiteral("QQ在线查询");
inline const QString WangwangFrame = QStringLiteral("旺旺在线查询");
inline const QString OtherFrame = QStringLiteral("其他在线工具");
inline const QString ActionsFrame = QStringLiteral("操作栏");
inline const QString StatusFrame = QStringLiteral("状态");

// The QQ panel.
inline const QString QqPrompt = QStringLiteral("请输入查询的QQ帐号或QQ群号:");
inline const QString QqPromptTip = QStringLiteral("对方QQ帐号");
inline const QString QueryButton = QStringLiteral("查询是否在线");
inline const QString QqChatButton = QStringLiteral("临时聊天");
inline const QString JoinGroupButton = QStringLiteral("立即加入Q群");
inline const QString QqStatusName = QStringLiteral("QQ在线状态");
inline const QString GroupAddressName = QStringLiteral("QQ群地址");
inline const QString QqAsking = QStringLiteral("查询中...");
inline const QString QqNoAnswer = QStringLiteral("无法连接QQ服务");
inline const QString QqNoPicture = QStringLiteral("QQ服务未返回状态图片");
inline const QString QqTimedOut = QStringLiteral("QQ服务应答超时");
inline const QString QqCutOff = QStringLiteral("QQ服务应答中断");
inline const QString QqPersonEmpty = QStringLiteral("请输入对方QQ帐号!");
inline const QString QqPersonRefused = QStringLiteral("请输入对方QQ的数字帐号！");
inline const QString QqGroupEmpty = QStringLiteral("请输入QQ群号!");
inline const QString QqGroupRefused = QStringLiteral("请输入QQ群的数字帐号！");

// The Wangwang panel.
inline const QString WangwangPrompt = QStringLiteral("请输入查询的旺旺号:");
inline const QString WangwangMessageButton = QStringLiteral("发送旺旺信息");
inline const QString TradeMessageButton = QStringLiteral("发送贸易通信息");
inline const QString WangwangReady = QStringLiteral("准备ing...");
inline const QString WangwangChecking = QStringLiteral("检查ing...");
inline const QString WangwangOffline = QStringLiteral("旺旺不在线...");
inline const QString WangwangOnline = QStringLiteral("旺旺在线...");
inline const QString WangwangFailed = QStringLiteral("查询失败...");
// The badges' words, drawn on them and their names for a screen reader.
inline const QString OfflineBadgeName = QStringLiteral("给我留言");
inline const QString OnlineBadgeName = QStringLiteral("和我联系");
inline const QString HiddenPaneName = QStringLiteral("旺旺后台查询");
inline const QString WangwangEmpty = QStringLiteral("请输入旺旺帐号!");
// The reminder of an account that is offline: asked again each minute, told when online.
inline const QString RemindCaption = QStringLiteral("上线提醒");
inline const QString RemindCancelCaption = QStringLiteral("取消提醒");
inline const QString RemindTip =
    QStringLiteral("每分钟再查询一次该旺旺帐号，上线时发出桌面通知提醒您");
inline QString remindingTip(const QString &account) {
    return QStringLiteral("正在等待%1上线（每分钟查询一次），上线时提醒您；点击取消提醒")
        .arg(account);
}
inline QString noNotificationTip(const QString &account) {
    return QStringLiteral("%1已上线，但无法显示桌面通知").arg(account);
}
inline QString remindFailedTip(const QString &account) {
    return QStringLiteral("连续三次查询失败，已停止提醒%1上线").arg(account);
}

// The other messengers.
inline const QString OtherPrompt = QStringLiteral("请输入其他帐号:");
inline const QString OtherExample = QStringLiteral("例如：xq301");
inline const QString MsnButton = QStringLiteral("点这里和我MSN 聊天");
inline const QString YahooButton = QStringLiteral("点这里和我Yahoo 聊天");
inline const QString SkypeButton = QStringLiteral("和Tom-Skype 语聊");
inline const QString MsnEmpty = QStringLiteral("请输入MSN帐号!");
inline const QString YahooEmpty = QStringLiteral("请输入YAHOO帐号!");
inline const QString SkypeEmpty = QStringLiteral("请输入Tom-Skype帐号!");

// What a hand-off that the desktop could not make says, naming what the click
// was for and what to install: %1 what it opens, %2 the program it needs, and
// for a launch that failed, %3 the application the desktop named.
inline const QString NoApplicationFor = QStringLiteral("本机没有能打开%1的程序，请先安装%2。");
inline const QString LaunchFailedFor = QStringLiteral("无法启动“%3”打开%1，请重新安装%2。");
inline const QString QuitAtOnceFor = QStringLiteral("“%3”没能打开%1，请检查%2能否正常使用。");
// A message whose page led to no application: %1 what it opens, %2 the program.
inline const QString NothingHandedOffFor =
    QStringLiteral("%1没能打开：服务没有转到%2，请稍后再试。");
inline const QString TooLongFor = QStringLiteral("帐号太长，无法交给%2打开%1。");
// What each hand-off opens, and the program it needs.
struct HandOffTarget {
    QString opens;
    QString needs;
};
inline const HandOffTarget QqChatTarget{QStringLiteral("QQ聊天"), QStringLiteral("QQ客户端")};
inline const HandOffTarget WangwangMessageTarget{QStringLiteral("旺旺信息"),
                                                 QStringLiteral("阿里旺旺")};
inline const HandOffTarget TradeMessageTarget{QStringLiteral("贸易通信息"),
                                              QStringLiteral("贸易通")};
inline const HandOffTarget MsnTarget{QStringLiteral("MSN聊天"), QStringLiteral("MSN Messenger")};
inline const HandOffTarget YahooTarget{QStringLiteral("Yahoo聊天"),
                                       QStringLiteral("Yahoo Messenger")};
inline const HandOffTarget SkypeTarget{QStringLiteral("Skype语聊"), QStringLiteral("Skype")};
inline const HandOffTarget WebPageTarget{QStringLiteral("网页"), QStringLiteral("网页浏览器")};

// Boxes and the engine. Every information box's title:
inline const QString InfoBoxTitle = QStringLiteral("蓝鹊在线查询器");
// Said where a page or a presence answer would show once the engine has stopped.
inline const QString EngineStoppedText = QStringLiteral("浏览组件已停止，请重启程序");

} // namespace lanque::texts
