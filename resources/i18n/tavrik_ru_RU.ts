<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Окно журнала</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Вывод в окно</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Вывод в файл</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Вывод в Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Очистить журнал</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Устройство ещё не на связи, голосовой ввод недоступен</translation>
    </message>
</context>
</TS>
