<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="zh_CN">
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Ventana de registro</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Salida a la ventana</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Salida a archivo</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Salida a Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Borrar registro</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>El dispositivo aún no se ha comunicado; no se puede usar la voz</translation>
    </message>
</context>
</TS>
