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
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>El reconocimiento de texto no está configurado</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>No se puede leer el archivo de imagen</translation>
    </message>
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>La solicitud de reconocimiento de texto falló (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>No se puede interpretar la respuesta del servicio de reconocimiento de texto</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>El servicio de reconocimiento de texto devolvió un error (%1): %2</translation>
    </message>
</context>
</TS>
