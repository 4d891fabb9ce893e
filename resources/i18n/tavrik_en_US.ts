<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Log window</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Output to window</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Output to file</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Output to Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Clear log</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>The device has not connected yet; voice input is unavailable</translation>
    </message>
</context>
</TS>
