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
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>No se pudo conectar con el servicio de reconocimiento de voz</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Parece que no ha hablado o que mantuvo la tecla pulsada muy poco tiempo</translation>
    </message>
</context>
</TS>
