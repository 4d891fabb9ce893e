<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hant" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>日誌視窗</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>輸出至視窗</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>輸出至檔案</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>輸出至Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>清除日誌</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>裝置尚未通訊，無法使用語音</translation>
    </message>
</context>
</TS>
