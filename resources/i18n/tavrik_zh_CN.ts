<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>日志窗口</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>输出至窗口</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>输出至文件</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>输出至Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>清除日志</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>设备还未通信，不能使用语音</translation>
    </message>
</context>
</TS>
