<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>Ajustes inteligentes</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>Para cambiar de modo, vuelva a conectar el dispositivo</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Información de depuración</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>El dispositivo está conectado; se desconecta el modo actual</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>Consultar información del dispositivo</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>Ventana de registro</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>Rueda libre activada</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>Rueda libre desactivada</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>Iniciar grabación</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Detener grabación</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Reproducir grabación</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>Decodificar datos</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>Probar actas de reunión</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>Prueba de archivo de audio</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>Dictado</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>Soltar dictado</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>Dictado con traducción</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción por voz</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>Soltar dictado con traducción</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Texto reconocido</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>Prueba de teclas</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>Información de teclas</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>Escribir el registro en un archivo</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>Modelo de ratón: %1; conexión: %2; sn: %3; batería: %4; firmware: %5; DPI: %6; rueda: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>El dispositivo no responde; vuelva a conectarlo</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>Conectando el dispositivo</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>El dispositivo está cerrado</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Desconectar</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>语音输入</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Búsqueda por voz</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>Asistente de voz con IA</translation>
    </message>
    <message>
        <source>微软语音识别服务不可用</source>
        <translation>El reconocimiento de voz de Microsoft no está disponible</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>El servicio de transcripción de reuniones no está disponible</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>No se reconoció ningún texto</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>Comandos en la nube</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Reconocimiento de voz</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Reconocimiento de captura</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Traducción de captura</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Reconocimiento de texto seleccionado</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Traducción de texto seleccionado</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Configuración de teclas</translation>
    </message>
</context>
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
    <name>MainWindow</name>
    <message>
        <source>智能设置</source>
        <translation>Ajustes inteligentes</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Ajustes del ratón</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Ajustes de traducción</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Comandos en la nube</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Ajustes del programa</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Guía de uso</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>Navegación IA</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Actas de reunión</translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>Abrir ajustes</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>Abrir carpeta de registros</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>Modelo de IA</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Instalar Kormo</translation>
    </message>
    <message>
        <source>连接模式</source>
        <translation>Conexión</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>Batería:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Versión</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>El sitio de servicios en la nube no está configurado</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Actualizado correctamente</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>Error al actualizar. Compruebe la red e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Solo queda un %1% de batería. ¡Cárguela pronto!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Modelo: </translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>Cliente de IA</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>Servicios en la nube</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>Tras salir, las funciones del ratón dejarán de funcionar. ¿Salir del programa?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>No se pudo iniciar Kormo. Ejecútelo manualmente: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>El instalador no existe: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>No se pudo iniciar el instalador. Ejecútelo manualmente: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Iniciar Kormo</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>Actas de reunión</translation>
    </message>
</context>
<context>
    <name>MouseDevice</name>
    <message>
        <source>蓝牙1</source>
        <translation>Bluetooth 1</translation>
    </message>
    <message>
        <source>蓝牙2</source>
        <translation>Bluetooth 2</translation>
    </message>
    <message>
        <source>接收器</source>
        <translation>Receptor</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Desconocido</translation>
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
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Idioma de reconocimiento de voz</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Idioma de traducción de voz</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Idioma de reconocimiento de captura</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Idioma de traducción de captura</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Idioma del texto seleccionado</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Idioma de traducción del texto seleccionado</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Ajustes</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>Ajustes del ratón</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>Ajustes del programa</translation>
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
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>Reconociendo la voz</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>Reconocimiento de imagen - traducción de texto</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Reconocimiento de imagen - reconocimiento de texto</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Texto seleccionado - traducción</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copiado</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>翻译设置</source>
        <translation>Ajustes de traducción</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>Dirección web no configurada</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>La dirección del sitio de esta página no está definida. Indique %1 en service.ini, en la carpeta del programa, y reinicie el programa.</translation>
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
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>El dispositivo aún no se ha comunicado; no se puede usar la voz</translation>
    </message>
</context>
</TS>
