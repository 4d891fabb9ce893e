<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="zh_CN">
<context>
    <name>AKeySetting</name>
    <message>
        <source>AI大模型</source>
        <translation>Modelo de IA</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Asistente de voz</translation>
    </message>
    <message>
        <source>截屏翻译</source>
        <translation>Traducir captura</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Retroceso</translation>
    </message>
    <message>
        <source>返回桌面</source>
        <translation>Mostrar escritorio</translation>
    </message>
    <message>
        <source>一键百度</source>
        <translation>Abrir buscador</translation>
    </message>
    <message>
        <source>一键打开网页</source>
        <translation>Abrir página web</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Tecla personalizada</translation>
    </message>
    <message>
        <source>长按</source>
        <translation>Pulsación larga</translation>
    </message>
    <message>
        <source>短按</source>
        <translation>Pulsación corta</translation>
    </message>
</context>
<context>
    <name>AiSetting</name>
    <message>
        <source>设置</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>语音识别设置</source>
        <translation>Reconocimiento de voz</translation>
    </message>
    <message>
        <source>识别带标点</source>
        <translation>Añadir puntuación</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Idioma de origen</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Búsqueda por voz</translation>
    </message>
    <message>
        <source>搜索引擎</source>
        <translation>Motor de búsqueda</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Entrada de texto</translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation>Modo de entrada</translation>
    </message>
    <message>
        <source>百度</source>
        <translation>Baidu</translation>
    </message>
    <message>
        <source>谷歌</source>
        <translation>Google</translation>
    </message>
    <message>
        <source>必应</source>
        <translation>Bing</translation>
    </message>
    <message>
        <source>Yahoo</source>
        <translation>Yahoo</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Otro</translation>
    </message>
    <message>
        <source>动态打字模式</source>
        <translation>Escritura en directo</translation>
    </message>
    <message>
        <source>整句输入</source>
        <translation>Frases completas</translation>
    </message>
</context>
<context>
    <name>CaMainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
</context>
<context>
    <name>CaptureToolBar</name>
    <message>
        <source>提取文字(O)</source>
        <translation>Extraer texto (O)</translation>
    </message>
    <message>
        <source>翻译(T)</source>
        <translation>Traducir (T)</translation>
    </message>
    <message>
        <source>保存到文件(S)</source>
        <translation>Guardar en archivo (S)</translation>
    </message>
    <message>
        <source>复制到剪贴板(Enter)</source>
        <translation>Copiar al portapapeles (Enter)</translation>
    </message>
</context>
<context>
    <name>ColorPanel</name>
    <message>
        <source>填充</source>
        <translation>Relleno</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>蓝牙连接已断开，正在重新连接</source>
        <translation>Se perdió la conexión Bluetooth, reconectando</translation>
    </message>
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
    <name>DialogIns</name>
    <message>
        <source>语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹</source>
        <translation>Comando de voz + ruta de carpeta → diga el comando para abrir la carpeta</translation>
    </message>
    <message>
        <source>语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用</source>
        <translation>Comando de voz + archivo de aplicación (p. ej. .exe) → diga el comando para iniciar la aplicación</translation>
    </message>
    <message>
        <source>语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页</source>
        <translation>Comando de voz + dirección completa (p. ej. https://...) → diga el comando para abrir la página</translation>
    </message>
    <message>
        <source>语音指令和执行目标不能包含“|”</source>
        <translation>El comando de voz y el destino no pueden contener «|»</translation>
    </message>
    <message>
        <source>添加个性化指令</source>
        <translation>Añadir un comando personalizado</translation>
    </message>
    <message>
        <source>添加语音指令</source>
        <translation>Añadir un comando de voz</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Select a Directory</source>
        <translation>Seleccione una carpeta</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Diálogo</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Comando de voz</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Aplicación</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Crear</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>识别文字为空</source>
        <translation>No se reconoció ningún texto</translation>
    </message>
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
        <source>会议转写服务不可用</source>
        <translation>El servicio de transcripción de reuniones no está disponible</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>关闭</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>文件夹</source>
        <translation>Carpeta</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Aplicación</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>+添加指令</source>
        <translation>+Añadir comando</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Comando de voz</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulario</translation>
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
        <translation>Reconocimiento de selección</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Traducción de selección</translation>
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
        <source>低电量警告</source>
        <translation>Batería baja</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Solo queda un %1% de batería. ¡Cárguela pronto!</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Entendido</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Modelo: </translation>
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
        <source>鼠标设置</source>
        <translation>Ajustes del ratón</translation>
    </message>
    <message>
        <source>智能设置</source>
        <translation>Ajustes inteligentes</translation>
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
        <source>AI大模型</source>
        <translation>Modelo de IA</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Actas de reunión</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>Navegación IA</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Instalar Kormo</translation>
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
    <message>
        <source>会议记录出错：%1</source>
        <translation>Error al registrar la reunión: %1</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>创建会议记录</source>
        <translation>Crear acta de reunión</translation>
    </message>
    <message>
        <source>会议名称</source>
        <translation>Reunión</translation>
    </message>
    <message>
        <source>会议时间</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>会议内容</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Error de base de datos</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>No se puede abrir el archivo de la base de datos</translation>
    </message>
    <message>
        <source>初始化数据表失败</source>
        <translation>Error al inicializar la tabla de datos</translation>
    </message>
</context>
<context>
    <name>MeetingMinutes</name>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>Export to Word</source>
        <translation>Exportar a Word</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>AI Summary</source>
        <translation>Resumen IA</translation>
    </message>
    <message>
        <source>Export to word</source>
        <translation>Exportar a Word</translation>
    </message>
    <message>
        <source>会议实录</source>
        <translation>Acta de la reunión</translation>
    </message>
    <message>
        <source>实时会议内容</source>
        <translation>Transcripción en vivo</translation>
    </message>
    <message>
        <source>Meeting recording</source>
        <translation>Grabación de la reunión</translation>
    </message>
    <message>
        <source>Conference translation</source>
        <translation>Traducción de la reunión</translation>
    </message>
    <message>
        <source>AI会议总结</source>
        <translation>Resumen de la reunión con IA</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Detener grabación</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Iniciar grabación</translation>
    </message>
    <message>
        <source>会议总结服务未配置</source>
        <translation>El servicio de resúmenes no está configurado</translation>
    </message>
    <message>
        <source>AI会议总结失败，请稍后重试</source>
        <translation>El resumen con IA falló, inténtelo más tarde</translation>
    </message>
    <message>
        <source>导出Word文档</source>
        <translation>Exportar documento de Word</translation>
    </message>
    <message>
        <source>Word 文档 (*.doc *.docx)</source>
        <translation>Documentos de Word (*.doc *.docx)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>无法创建文件: </source>
        <translation>No se puede crear el archivo: </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Éxito</translation>
    </message>
    <message>
        <source>文档已成功导出到:
</source>
        <translation>El documento se exportó a:
</translation>
    </message>
    <message>
        <source>会议记录出错：%1</source>
        <translation>Error al registrar la reunión: %1</translation>
    </message>
    <message>
        <source>翻译失败，会议记录中没有译文：%1</source>
        <translation>La traducción falló; el registro de la reunión no tiene traducción: %1</translation>
    </message>
</context>
<context>
    <name>MicrosoftSpeech</name>
    <message>
        <source>录音文件丢失</source>
        <translation>Falta el archivo de grabación</translation>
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
</context>
<context>
    <name>PicGoUploader</name>
    <message>
        <source>无法连接图床，请确认 PicGo 正在运行</source>
        <translation>No se puede conectar con el alojamiento de imágenes; compruebe que PicGo está en ejecución</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Error al subir</translation>
    </message>
    <message>
        <source>上传失败：%1</source>
        <translation>Error al subir: %1</translation>
    </message>
    <message>
        <source>图床没有响应</source>
        <translation>El alojamiento de imágenes no responde</translation>
    </message>
</context>
<context>
    <name>ScreenView</name>
    <message>
        <source>保存图片</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Elegir color</translation>
    </message>
    <message>
        <source>保存失败：无法写入 %1</source>
        <translation>Error al guardar: no se puede escribir %1</translation>
    </message>
    <message>
        <source>无法写入图片文件</source>
        <translation>No se puede escribir el archivo de imagen</translation>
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
    <name>ServiceFailure</name>
    <message>
        <source>无法连接服务，请检查网络连接</source>
        <translation>No se puede conectar con el servicio. Compruebe la conexión de red.</translation>
    </message>
    <message>
        <source>服务拒绝了访问密钥</source>
        <translation>El servicio rechazó la clave de acceso.</translation>
    </message>
    <message>
        <source>服务没有及时响应</source>
        <translation>El servicio no respondió a tiempo.</translation>
    </message>
    <message>
        <source>服务返回了错误</source>
        <translation>El servicio informó de un error.</translation>
    </message>
    <message>
        <source>没有识别到内容</source>
        <translation>No se reconoció nada.</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>语音键设置</source>
        <translation>Tecla de voz</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Tecla de traducción</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Tecla del asistente</translation>
    </message>
    <message>
        <source>滚轮键设置</source>
        <translation>Tecla de rueda</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Tecla personalizada</translation>
    </message>
    <message>
        <source>AI键</source>
        <translation>Tecla IA</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Búsqueda por voz</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>Ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>检查蓝牙是否打开</source>
        <translation>Compruebe que el Bluetooth esté activado</translation>
    </message>
    <message>
        <source>检查接收器是否被拔出</source>
        <translation>Compruebe que el receptor esté conectado</translation>
    </message>
    <message>
        <source>检查设备是否开机</source>
        <translation>Compruebe que el ratón esté encendido</translation>
    </message>
    <message>
        <source>尝试连接</source>
        <translation>Conectar</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Ajustes de teclas</translation>
    </message>
    <message>
        <source>DPI设置</source>
        <translation>DPI</translation>
    </message>
</context>
<context>
    <name>ShortcutLineEdit</name>
    <message>
        <source>按下快捷键...</source>
        <translation>Pulse un atajo...</translation>
    </message>
    <message>
        <source>清除快捷键</source>
        <translation>Borrar atajo</translation>
    </message>
</context>
<context>
    <name>StreamingSession</name>
    <message>
        <source>上一段语音的其余部分没有及时识别出来</source>
        <translation>El resto de la frase anterior no se reconoció a tiempo</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>通用设置</source>
        <translation>General</translation>
    </message>
    <message>
        <source>硬件信息</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>显示语言</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>软件版本号</source>
        <translation>Versión del software</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>Iniciar con el sistema</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Guardar registro</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Archivo de registro</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Versión del firmware</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Buscar actualizaciones</translation>
    </message>
    <message>
        <source>日志上传</source>
        <translation>Subir registro</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>是否同时上传最近一次的录音？录音只用于排查识别问题。</source>
        <translation>¿Subir también la grabación más reciente? Solo se usa para investigar problemas de reconocimiento.</translation>
    </message>
    <message>
        <source>上传录音</source>
        <translation>Subir grabación</translation>
    </message>
    <message>
        <source>不上传</source>
        <translation>No subir</translation>
    </message>
    <message>
        <source>The server is busy. Please try again later.</source>
        <translation>El servidor está ocupado. Inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>No log file was detected.</source>
        <translation>No se encontró ningún archivo de registro.</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Subida </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>correcta</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>fallida</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>语音识别服务未配置</source>
        <translation>El servicio de reconocimiento de voz no está configurado</translation>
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
        <translation>Traducción de la imagen</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Texto de la imagen</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Traducción de la selección</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Copiado</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>设置</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>语音翻译设置</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>划词翻译设置</source>
        <translation>Traducción del texto seleccionado</translation>
    </message>
    <message>
        <source>截图翻译设置</source>
        <translation>Traducción de capturas</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Idioma de origen</translation>
    </message>
    <message>
        <source>翻译语种</source>
        <translation>Idioma de destino</translation>
    </message>
    <message>
        <source>快捷键：Alt+x</source>
        <translation>Atajo: Alt+x</translation>
    </message>
</context>
<context>
    <name>UpdateDialogue</name>
    <message>
        <source>正在检查...</source>
        <translation>Comprobando...</translation>
    </message>
    <message>
        <source>检测到有最新的版本：</source>
        <translation>Nueva versión disponible: </translation>
    </message>
    <message>
        <source>已经是最新的了</source>
        <translation>Ya tiene la última versión</translation>
    </message>
    <message>
        <source>网络错误：</source>
        <translation>Error de red: </translation>
    </message>
    <message>
        <source>更新服务未配置</source>
        <translation>El servicio de actualizaciones no está configurado</translation>
    </message>
    <message>
        <source>检查到新版了</source>
        <translation>Se encontró una nueva versión</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Actualizaciones</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Descargar ahora</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>地址错误</source>
        <translation>Dirección de descarga no válida</translation>
    </message>
    <message>
        <source>无法创建文件</source>
        <translation>No se puede crear el archivo</translation>
    </message>
    <message>
        <source>安装程序未通过签名校验，已删除，不会运行。</source>
        <translation>El instalador no superó la comprobación de firma. Se eliminó y no se ejecutará.</translation>
    </message>
    <message>
        <source>网络错误：服务器没有响应</source>
        <translation>Error de red: el servidor no responde</translation>
    </message>
    <message>
        <source>正在校验安装程序的签名...</source>
        <translation>Comprobando la firma del instalador...</translation>
    </message>
    <message>
        <source>正在启动安装程序...</source>
        <translation>Iniciando el instalador...</translation>
    </message>
    <message>
        <source>无法启动安装程序。已通过签名校验的安装程序保存在：
%1</source>
        <translation>No se pudo iniciar el instalador. El instalador verificado se guardó en:
%1</translation>
    </message>
</context>
<context>
    <name>VoiceInstructions</name>
    <message>
        <source>%1指令执行失败，请检查执行路径</source>
        <translation>El comando %1 falló; compruebe la ruta</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>VoiceTraAssSetting</name>
    <message>
        <source>请选择</source>
        <translation>Seleccione</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Intro</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>显示桌面</source>
        <translation>Mostrar escritorio</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Traducción de voz</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Asistente de voz</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>IA</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Ajustes de teclas</translation>
    </message>
    <message>
        <source>单击按键功能</source>
        <translation>Función de clic</translation>
    </message>
    <message>
        <source>长按按键功能</source>
        <translation>Función de pulsación larga</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Atajo</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Tecla de traducción</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Tecla del asistente</translation>
    </message>
    <message>
        <source>语音键设置</source>
        <translation>Tecla de voz</translation>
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
    <name>WheelSetting</name>
    <message>
        <source>滚轮键设置</source>
        <translation>Tecla de rueda</translation>
    </message>
    <message>
        <source>弹出网址</source>
        <translation>Abrir la dirección web</translation>
    </message>
    <message>
        <source>不弹出网址</source>
        <translation>No abrir la dirección web</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Parece que no ha hablado o que mantuvo la tecla pulsada muy poco tiempo</translation>
    </message>
</context>
<context>
    <name>XunFeiTranslator</name>
    <message>
        <source>要翻译的文字有 %1 字，超过了翻译服务每次 %2 字的上限，请分段翻译</source>
        <translation>El texto a traducir tiene %1 caracteres, más que el límite de %2 por solicitud del servicio de traducción; tradúzcalo por partes</translation>
    </message>
</context>
<context>
    <name>XunfeiOCR</name>
    <message>
        <source>图片太大：缩小后仍超过文字识别服务的 4 MB 上限</source>
        <translation>La imagen es demasiado grande: aun reducida supera el límite de 4 MB del servicio de OCR</translation>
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
