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
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>No se puede conectar con el servicio de reconocimiento de voz</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>El servicio de reconocimiento de voz no está configurado</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>Se interrumpió la conexión con el servicio de reconocimiento de voz</translation>
    </message>
</context>
</TS>
