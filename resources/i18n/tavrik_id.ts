<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="zh_CN">
<context>
    <name>AKeySetting</name>
    <message>
        <source>AI大模型</source>
        <translation>Model AI</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Input suara</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Asisten suara</translation>
    </message>
    <message>
        <source>截屏翻译</source>
        <translation>Terjemahkan layar</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>返回桌面</source>
        <translation>Tampilkan desktop</translation>
    </message>
    <message>
        <source>一键百度</source>
        <translation>Buka pencarian</translation>
    </message>
    <message>
        <source>一键打开网页</source>
        <translation>Buka situs web</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Tombol kustom</translation>
    </message>
    <message>
        <source>长按</source>
        <translation>Tekan lama</translation>
    </message>
    <message>
        <source>短按</source>
        <translation>Tekan singkat</translation>
    </message>
</context>
<context>
    <name>AiSetting</name>
    <message>
        <source>设置</source>
        <translation>Pilih</translation>
    </message>
    <message>
        <source>语音识别设置</source>
        <translation>Pengenalan suara</translation>
    </message>
    <message>
        <source>识别带标点</source>
        <translation>Tambahkan tanda baca</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Bahasa sumber</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Pencarian suara</translation>
    </message>
    <message>
        <source>搜索引擎</source>
        <translation>Mesin pencari</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>Pengaturan input</translation>
    </message>
    <message>
        <source>输入模式</source>
        <translation>Mode input</translation>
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
        <translation>Lainnya</translation>
    </message>
    <message>
        <source>动态打字模式</source>
        <translation>Ketik langsung</translation>
    </message>
    <message>
        <source>整句输入</source>
        <translation>Kalimat utuh</translation>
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
        <translation>Ekstrak teks (O)</translation>
    </message>
    <message>
        <source>翻译(T)</source>
        <translation>Terjemahkan (T)</translation>
    </message>
    <message>
        <source>保存到文件(S)</source>
        <translation>Simpan ke berkas (S)</translation>
    </message>
    <message>
        <source>复制到剪贴板(Enter)</source>
        <translation>Salin ke papan klip (Enter)</translation>
    </message>
</context>
<context>
    <name>ColorPanel</name>
    <message>
        <source>填充</source>
        <translation>Isi</translation>
    </message>
</context>
<context>
    <name>Debug</name>
    <message>
        <source>蓝牙连接已断开，正在重新连接</source>
        <translation>Koneksi Bluetooth terputus, menyambung ulang</translation>
    </message>
    <message>
        <source>切换模式需要手动重新连接设备</source>
        <translation>Ganti mode perlu menyambungkan ulang perangkat secara manual</translation>
    </message>
    <message>
        <source>调试信息</source>
        <translation>Informasi debug</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Sambungkan perangkat</translation>
    </message>
    <message>
        <source>设备已经连接，自动断开当前模式</source>
        <translation>Perangkat tersambung; mode saat ini diputus</translation>
    </message>
    <message>
        <source>查询设备信息</source>
        <translation>Minta informasi perangkat</translation>
    </message>
    <message>
        <source>日志窗口</source>
        <translation>Jendela log</translation>
    </message>
    <message>
        <source>滚轮弹开</source>
        <translation>Roda bebas aktif</translation>
    </message>
    <message>
        <source>滚轮弹关</source>
        <translation>Roda bebas mati</translation>
    </message>
    <message>
        <source>开启录音</source>
        <translation>Mulai merekam</translation>
    </message>
    <message>
        <source>停止录音</source>
        <translation>Hentikan rekaman</translation>
    </message>
    <message>
        <source>播放录音</source>
        <translation>Putar rekaman</translation>
    </message>
    <message>
        <source>解码数据</source>
        <translation>Dekode data</translation>
    </message>
    <message>
        <source>测试会议纪要</source>
        <translation>Uji notulen rapat</translation>
    </message>
    <message>
        <source>音频文件测试</source>
        <translation>Uji berkas audio</translation>
    </message>
    <message>
        <source>语音听写</source>
        <translation>Dikte suara</translation>
    </message>
    <message>
        <source>松开语音听写</source>
        <translation>Lepas dikte suara</translation>
    </message>
    <message>
        <source>翻译听写</source>
        <translation>Dikte terjemahan</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>松开翻译听写</source>
        <translation>Lepas dikte terjemahan</translation>
    </message>
    <message>
        <source>识别文本</source>
        <translation>Teks yang dikenali</translation>
    </message>
    <message>
        <source>按键测试</source>
        <translation>Uji tombol</translation>
    </message>
    <message>
        <source>按键信息</source>
        <translation>Informasi tombol</translation>
    </message>
    <message>
        <source>日志写入文件</source>
        <translation>Tulis log ke berkas</translation>
    </message>
    <message>
        <source>鼠标型号：%1;连接模式：%2;sn: %3; 电量：%4; 固件版本：%5; DPI：%6; 滚轮开关：%7</source>
        <translation>Model mouse: %1; koneksi: %2; sn: %3; baterai: %4; firmware: %5; DPI: %6; roda: %7</translation>
    </message>
    <message>
        <source>设备未答复，请重新连接</source>
        <translation>Perangkat tidak menjawab, sambungkan ulang</translation>
    </message>
    <message>
        <source>设备连接中</source>
        <translation>Menyambungkan perangkat</translation>
    </message>
    <message>
        <source>设备关闭了</source>
        <translation>Perangkat ditutup</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Putuskan</translation>
    </message>
</context>
<context>
    <name>DialogIns</name>
    <message>
        <source>语音指令 + 选择文件夹路径 → 说出指令词直接打开目标文件夹</source>
        <translation>Perintah suara + pilih jalur folder → ucapkan perintah untuk membuka folder</translation>
    </message>
    <message>
        <source>语音指令 + 选择应用文件（如 .exe） → 说出指令词自动启动应用</source>
        <translation>Perintah suara + pilih file aplikasi (mis. .exe) → ucapkan perintah untuk menjalankan aplikasi</translation>
    </message>
    <message>
        <source>语音指令 + 输入完整网址（如 https://...） → 说出指令词即刻跳转至网页</source>
        <translation>Perintah suara + masukkan alamat lengkap (mis. https://...) → ucapkan perintah untuk membuka halaman web</translation>
    </message>
    <message>
        <source>语音指令和执行目标不能包含“|”</source>
        <translation>Perintah suara dan target tidak boleh berisi “|”</translation>
    </message>
    <message>
        <source>添加个性化指令</source>
        <translation>Tambah perintah khusus</translation>
    </message>
    <message>
        <source>添加语音指令</source>
        <translation>Tambah perintah suara</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Select a Directory</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Buka</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Perintah suara</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Aplikasi</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Situs web</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>创建</source>
        <translation>Buat</translation>
    </message>
</context>
<context>
    <name>FunControlCenter</name>
    <message>
        <source>识别文字为空</source>
        <translation>Tidak ada teks yang dikenali</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Input suara</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Pencarian suara</translation>
    </message>
    <message>
        <source>AI语音助手</source>
        <translation>Asisten suara AI</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>Layanan transkripsi rapat tidak tersedia</translation>
    </message>
</context>
<context>
    <name>ImageView</name>
    <message>
        <source>关闭</source>
        <translation>Tutup</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Aplikasi</translation>
    </message>
    <message>
        <source>网站</source>
        <translation>Situs web</translation>
    </message>
    <message>
        <source>+添加指令</source>
        <translation>+Tambah perintah</translation>
    </message>
    <message>
        <source>指令类别</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>语音指令</source>
        <translation>Perintah suara</translation>
    </message>
    <message>
        <source>执行目标</source>
        <translation>Target</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Formulir</translation>
    </message>
</context>
<context>
    <name>LanguageListWidget</name>
    <message>
        <source>语音识别</source>
        <translation>Pengenalan Suara</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan Suara</translation>
    </message>
    <message>
        <source>截图识别</source>
        <translation>Pengenalan Tangkapan Layar</translation>
    </message>
    <message>
        <source>截图翻译</source>
        <translation>Terjemahan Tangkapan Layar</translation>
    </message>
    <message>
        <source>划词识别</source>
        <translation>Pengenalan Teks Terpilih</translation>
    </message>
    <message>
        <source>划词翻译</source>
        <translation>Terjemahan Teks Terpilih</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Pengaturan Tombol</translation>
    </message>
</context>
<context>
    <name>LogWidget</name>
    <message>
        <source>日志窗口</source>
        <translation>Jendela log</translation>
    </message>
    <message>
        <source>输出至窗口</source>
        <translation>Keluaran ke jendela</translation>
    </message>
    <message>
        <source>输出至文件</source>
        <translation>Keluaran ke berkas</translation>
    </message>
    <message>
        <source>输出至Debug</source>
        <translation>Keluaran ke Debug</translation>
    </message>
    <message>
        <source>清除日志</source>
        <translation>Hapus log</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>连接模式</source>
        <translation>Mode koneksi</translation>
    </message>
    <message>
        <source>电池电量:</source>
        <translation>Baterai:</translation>
    </message>
    <message>
        <source>版本号</source>
        <translation>Versi</translation>
    </message>
    <message>
        <source>低电量警告</source>
        <translation>Baterai lemah</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Baterai tinggal %1%, segera isi daya!</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Mengerti</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Model: </translation>
    </message>
    <message>
        <source>打开设置面板</source>
        <translation>Buka pengaturan</translation>
    </message>
    <message>
        <source>打开日志目录</source>
        <translation>Buka folder log</translation>
    </message>
    <message>
        <source>退出程序</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Setelan mouse</translation>
    </message>
    <message>
        <source>智能设置</source>
        <translation>Setelan cerdas</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Setelan terjemahan</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Perintah cloud</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Setelan aplikasi</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Panduan penggunaan</translation>
    </message>
    <message>
        <source>AI大模型</source>
        <translation>Model AI</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Notulen rapat</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>Navigasi AI</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Pasang Kormo</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Pemberitahuan</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>Situs layanan cloud belum dikonfigurasi</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Berhasil diperbarui</translation>
    </message>
    <message>
        <source>好的</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>更新失败，请检查网络后重试</source>
        <translation>Pembaruan gagal. Periksa jaringan lalu coba lagi.</translation>
    </message>
    <message>
        <source>AI Client</source>
        <translation>Klien AI</translation>
    </message>
    <message>
        <source>Cloud services</source>
        <translation>Layanan cloud</translation>
    </message>
    <message>
        <source>温馨提示</source>
        <translation>Pengingat</translation>
    </message>
    <message>
        <source>退出后鼠标功能将无法使用，确定要退出此程序吗？</source>
        <translation>Setelah keluar, fungsi mouse tidak dapat digunakan. Yakin ingin keluar?</translation>
    </message>
    <message>
        <source>确定退出</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>我再想想</source>
        <translation>Nanti saja</translation>
    </message>
    <message>
        <source>启动Kormo失败，请手动运行: %1</source>
        <translation>Gagal menjalankan Kormo. Jalankan secara manual: %1</translation>
    </message>
    <message>
        <source>安装文件不存在: %1</source>
        <translation>Berkas pemasang tidak ada: %1</translation>
    </message>
    <message>
        <source>启动安装程序失败，请手动运行: %1</source>
        <translation>Gagal menjalankan pemasang. Jalankan secara manual: %1</translation>
    </message>
    <message>
        <source>启动Kormo</source>
        <translation>Jalankan Kormo</translation>
    </message>
    <message>
        <source>会议记录出错：%1</source>
        <translation>Perekaman rapat gagal: %1</translation>
    </message>
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>创建会议记录</source>
        <translation>Buat catatan rapat</translation>
    </message>
    <message>
        <source>会议名称</source>
        <translation>Rapat</translation>
    </message>
    <message>
        <source>会议时间</source>
        <translation>Durasi</translation>
    </message>
    <message>
        <source>会议内容</source>
        <translation>Isi</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Tindakan</translation>
    </message>
    <message>
        <source>数据库错误</source>
        <translation>Kesalahan basis data</translation>
    </message>
    <message>
        <source>无法打开数据库文件</source>
        <translation>Tidak dapat membuka berkas basis data</translation>
    </message>
    <message>
        <source>初始化数据表失败</source>
        <translation>Gagal menyiapkan tabel data</translation>
    </message>
</context>
<context>
    <name>MeetingMinutes</name>
    <message>
        <source>Copy to clipboard</source>
        <translation>Salin ke papan klip</translation>
    </message>
    <message>
        <source>Export to Word</source>
        <translation>Ekspor ke Word</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Putar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Jeda</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Berhenti</translation>
    </message>
    <message>
        <source>AI Summary</source>
        <translation>Ringkasan AI</translation>
    </message>
    <message>
        <source>Export to word</source>
        <translation>Ekspor ke Word</translation>
    </message>
    <message>
        <source>会议实录</source>
        <translation>Notulen rapat</translation>
    </message>
    <message>
        <source>实时会议内容</source>
        <translation>Transkrip rapat langsung</translation>
    </message>
    <message>
        <source>Meeting recording</source>
        <translation>Rekaman rapat</translation>
    </message>
    <message>
        <source>Conference translation</source>
        <translation>Terjemahan rapat</translation>
    </message>
    <message>
        <source>AI会议总结</source>
        <translation>Ringkasan rapat AI</translation>
    </message>
    <message>
        <source>停止记录</source>
        <translation>Hentikan perekaman</translation>
    </message>
    <message>
        <source>开始记录</source>
        <translation>Mulai merekam</translation>
    </message>
    <message>
        <source>会议总结服务未配置</source>
        <translation>Layanan ringkasan rapat belum dikonfigurasi</translation>
    </message>
    <message>
        <source>AI会议总结失败，请稍后重试</source>
        <translation>Ringkasan AI gagal, coba lagi nanti</translation>
    </message>
    <message>
        <source>导出Word文档</source>
        <translation>Ekspor dokumen Word</translation>
    </message>
    <message>
        <source>Word 文档 (*.doc *.docx)</source>
        <translation>Dokumen Word (*.doc *.docx)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Kesalahan</translation>
    </message>
    <message>
        <source>无法创建文件: </source>
        <translation>Tidak dapat membuat berkas: </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>Berhasil</translation>
    </message>
    <message>
        <source>文档已成功导出到:
</source>
        <translation>Dokumen berhasil diekspor ke:
</translation>
    </message>
    <message>
        <source>会议记录出错：%1</source>
        <translation>Perekaman rapat gagal: %1</translation>
    </message>
    <message>
        <source>翻译失败，会议记录中没有译文：%1</source>
        <translation>Terjemahan gagal; catatan rapat tidak memiliki terjemahan: %1</translation>
    </message>
</context>
<context>
    <name>MicrosoftSpeech</name>
    <message>
        <source>录音文件丢失</source>
        <translation>File rekaman hilang</translation>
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
        <translation>Penerima</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Tidak diketahui</translation>
    </message>
</context>
<context>
    <name>OcrClient</name>
    <message>
        <source>文字识别服务未配置</source>
        <translation>Layanan pengenalan teks belum dikonfigurasi</translation>
    </message>
    <message>
        <source>无法读取图片文件</source>
        <translation>Tidak dapat membaca file gambar</translation>
    </message>
</context>
<context>
    <name>PicGoUploader</name>
    <message>
        <source>无法连接图床，请确认 PicGo 正在运行</source>
        <translation>Tidak dapat terhubung ke hosting gambar; pastikan PicGo sedang berjalan</translation>
    </message>
    <message>
        <source>上传失败</source>
        <translation>Gagal mengunggah</translation>
    </message>
    <message>
        <source>上传失败：%1</source>
        <translation>Gagal mengunggah: %1</translation>
    </message>
    <message>
        <source>图床没有响应</source>
        <translation>Hosting gambar tidak merespons</translation>
    </message>
</context>
<context>
    <name>ScreenView</name>
    <message>
        <source>保存图片</source>
        <translation>Simpan gambar</translation>
    </message>
    <message>
        <source>选择颜色</source>
        <translation>Pilih warna</translation>
    </message>
    <message>
        <source>保存失败：无法写入 %1</source>
        <translation>Gagal menyimpan: tidak dapat menulis %1</translation>
    </message>
    <message>
        <source>无法写入图片文件</source>
        <translation>Tidak dapat menulis berkas gambar</translation>
    </message>
</context>
<context>
    <name>SearchButton</name>
    <message>
        <source>语音识别语种</source>
        <translation>Bahasa pengenalan suara</translation>
    </message>
    <message>
        <source>语音翻译语种</source>
        <translation>Bahasa terjemahan suara</translation>
    </message>
    <message>
        <source>截图识别语种</source>
        <translation>Bahasa pengenalan tangkapan layar</translation>
    </message>
    <message>
        <source>截图翻译语种</source>
        <translation>Bahasa terjemahan tangkapan layar</translation>
    </message>
    <message>
        <source>划词识别语种</source>
        <translation>Bahasa teks terpilih</translation>
    </message>
    <message>
        <source>划词翻译语种</source>
        <translation>Bahasa terjemahan teks terpilih</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Pengaturan</translation>
    </message>
</context>
<context>
    <name>ServiceFailure</name>
    <message>
        <source>无法连接服务，请检查网络连接</source>
        <translation>Tidak dapat terhubung ke layanan. Periksa koneksi jaringan.</translation>
    </message>
    <message>
        <source>服务拒绝了访问密钥</source>
        <translation>Layanan menolak kunci akses.</translation>
    </message>
    <message>
        <source>服务没有及时响应</source>
        <translation>Layanan tidak merespons tepat waktu.</translation>
    </message>
    <message>
        <source>服务返回了错误</source>
        <translation>Layanan melaporkan kesalahan.</translation>
    </message>
    <message>
        <source>没有识别到内容</source>
        <translation>Tidak ada yang dikenali.</translation>
    </message>
</context>
<context>
    <name>Setting</name>
    <message>
        <source>语音键设置</source>
        <translation>Tombol suara</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Tombol terjemahan</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Tombol asisten</translation>
    </message>
    <message>
        <source>滚轮键设置</source>
        <translation>Tombol roda</translation>
    </message>
    <message>
        <source>自定义键设置</source>
        <translation>Tombol kustom</translation>
    </message>
    <message>
        <source>AI键</source>
        <translation>Tombol AI</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Input suara</translation>
    </message>
    <message>
        <source>语音搜索</source>
        <translation>Pencarian suara</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>Perangkat belum terhubung</translation>
    </message>
    <message>
        <source>检查蓝牙是否打开</source>
        <translation>Periksa apakah Bluetooth aktif</translation>
    </message>
    <message>
        <source>检查接收器是否被拔出</source>
        <translation>Periksa apakah penerima tercolok</translation>
    </message>
    <message>
        <source>检查设备是否开机</source>
        <translation>Periksa apakah mouse menyala</translation>
    </message>
    <message>
        <source>尝试连接</source>
        <translation>Coba hubungkan</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Pengaturan tombol</translation>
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
        <translation>Tekan pintasan...</translation>
    </message>
    <message>
        <source>清除快捷键</source>
        <translation>Hapus pintasan</translation>
    </message>
</context>
<context>
    <name>StreamingSession</name>
    <message>
        <source>上一段语音的其余部分没有及时识别出来</source>
        <translation>Sisa ucapan sebelumnya tidak dikenali tepat waktu</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>通用设置</source>
        <translation>Umum</translation>
    </message>
    <message>
        <source>硬件信息</source>
        <translation>Perangkat keras</translation>
    </message>
    <message>
        <source>显示语言</source>
        <translation>Bahasa tampilan</translation>
    </message>
    <message>
        <source>软件版本号</source>
        <translation>Versi perangkat lunak</translation>
    </message>
    <message>
        <source>开机启动</source>
        <translation>Mulai bersama sistem</translation>
    </message>
    <message>
        <source>日志记录</source>
        <translation>Pencatatan log</translation>
    </message>
    <message>
        <source>日志</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Versi firmware</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>Nomor seri</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Periksa pembaruan</translation>
    </message>
    <message>
        <source>日志上传</source>
        <translation>Unggah log</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>是否同时上传最近一次的录音？录音只用于排查识别问题。</source>
        <translation>Unggah juga rekaman terakhir Anda? Rekaman hanya dipakai untuk menyelidiki masalah pengenalan.</translation>
    </message>
    <message>
        <source>上传录音</source>
        <translation>Unggah rekaman</translation>
    </message>
    <message>
        <source>不上传</source>
        <translation>Jangan unggah</translation>
    </message>
    <message>
        <source>The server is busy. Please try again later.</source>
        <translation>Server sedang sibuk. Silakan coba lagi nanti.</translation>
    </message>
    <message>
        <source>No log file was detected.</source>
        <translation>Tidak ada file log yang ditemukan.</translation>
    </message>
    <message>
        <source>Unknow Error</source>
        <translation>Kesalahan tidak dikenal</translation>
    </message>
    <message>
        <source>上传</source>
        <translation>Unggahan </translation>
    </message>
    <message>
        <source>成功</source>
        <translation>berhasil</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>gagal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Layanan pengenalan suara belum dikonfigurasi</translation>
    </message>
</context>
<context>
    <name>TraDialogue</name>
    <message>
        <source>复制</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Putar ulang</translation>
    </message>
    <message>
        <source>正在识别语音</source>
        <translation>Mengenali suara</translation>
    </message>
    <message>
        <source>图片识别-文字翻译</source>
        <translation>Terjemahan teks gambar</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Pengenalan teks gambar</translation>
    </message>
    <message>
        <source>划词识别-文字翻译</source>
        <translation>Teks terpilih - terjemahan</translation>
    </message>
    <message>
        <source>已复制</source>
        <translation>Disalin</translation>
    </message>
</context>
<context>
    <name>TraSetting</name>
    <message>
        <source>设置</source>
        <translation>Pilih</translation>
    </message>
    <message>
        <source>语音翻译设置</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>划词翻译设置</source>
        <translation>Terjemahan teks terpilih</translation>
    </message>
    <message>
        <source>截图翻译设置</source>
        <translation>Terjemahan tangkapan layar</translation>
    </message>
    <message>
        <source>识别语种</source>
        <translation>Bahasa sumber</translation>
    </message>
    <message>
        <source>翻译语种</source>
        <translation>Bahasa target</translation>
    </message>
    <message>
        <source>快捷键：Alt+x</source>
        <translation>Pintasan: Alt+x</translation>
    </message>
</context>
<context>
    <name>UpdateDialogue</name>
    <message>
        <source>正在检查...</source>
        <translation>Memeriksa...</translation>
    </message>
    <message>
        <source>检测到有最新的版本：</source>
        <translation>Versi baru tersedia: </translation>
    </message>
    <message>
        <source>已经是最新的了</source>
        <translation>Anda sudah memakai versi terbaru</translation>
    </message>
    <message>
        <source>网络错误：</source>
        <translation>Kesalahan jaringan: </translation>
    </message>
    <message>
        <source>更新服务未配置</source>
        <translation>Layanan pembaruan belum dikonfigurasi</translation>
    </message>
    <message>
        <source>检查到新版了</source>
        <translation>Versi baru ditemukan</translation>
    </message>
    <message>
        <source>检查更新</source>
        <translation>Periksa pembaruan</translation>
    </message>
    <message>
        <source>立即下载</source>
        <translation>Unduh sekarang</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Kesalahan</translation>
    </message>
    <message>
        <source>地址错误</source>
        <translation>Alamat unduhan tidak valid</translation>
    </message>
    <message>
        <source>无法创建文件</source>
        <translation>Tidak dapat membuat file</translation>
    </message>
    <message>
        <source>安装程序未通过签名校验，已删除，不会运行。</source>
        <translation>Penginstal gagal dalam pemeriksaan tanda tangan. File dihapus dan tidak akan dijalankan.</translation>
    </message>
    <message>
        <source>网络错误：服务器没有响应</source>
        <translation>Kesalahan jaringan: server tidak menjawab</translation>
    </message>
    <message>
        <source>正在校验安装程序的签名...</source>
        <translation>Memeriksa tanda tangan penginstal...</translation>
    </message>
    <message>
        <source>正在启动安装程序...</source>
        <translation>Menjalankan penginstal...</translation>
    </message>
    <message>
        <source>无法启动安装程序。已通过签名校验的安装程序保存在：
%1</source>
        <translation>Penginstal tidak dapat dijalankan. Penginstal yang tanda tangannya telah diperiksa disimpan di:
%1</translation>
    </message>
</context>
<context>
    <name>VoiceInstructions</name>
    <message>
        <source>%1指令执行失败，请检查执行路径</source>
        <translation>Perintah %1 gagal, periksa jalur target</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Buka</translation>
    </message>
</context>
<context>
    <name>VoiceTraAssSetting</name>
    <message>
        <source>请选择</source>
        <translation>Silakan pilih</translation>
    </message>
    <message>
        <source>回车</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Tempel</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Halaman sebelumnya</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Halaman berikutnya</translation>
    </message>
    <message>
        <source>显示桌面</source>
        <translation>Tampilkan desktop</translation>
    </message>
    <message>
        <source>语音输入</source>
        <translation>Input suara</translation>
    </message>
    <message>
        <source>语音翻译</source>
        <translation>Terjemahan suara</translation>
    </message>
    <message>
        <source>语音助手</source>
        <translation>Asisten suara</translation>
    </message>
    <message>
        <source>AI</source>
        <translation>AI</translation>
    </message>
    <message>
        <source>按键设置</source>
        <translation>Pengaturan tombol</translation>
    </message>
    <message>
        <source>单击按键功能</source>
        <translation>Fungsi klik tunggal</translation>
    </message>
    <message>
        <source>长按按键功能</source>
        <translation>Fungsi tekan lama</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Pintasan</translation>
    </message>
    <message>
        <source>翻译键设置</source>
        <translation>Tombol terjemahan</translation>
    </message>
    <message>
        <source>助手键设置</source>
        <translation>Tombol asisten</translation>
    </message>
    <message>
        <source>语音键设置</source>
        <translation>Tombol suara</translation>
    </message>
</context>
<context>
    <name>WebPageFrame</name>
    <message>
        <source>网页地址未配置</source>
        <translation>Alamat web belum dikonfigurasi</translation>
    </message>
    <message>
        <source>此页面的网站地址尚未设置。请在程序目录的 service.ini 中填写 %1，然后重新启动程序。</source>
        <translation>Alamat situs halaman ini belum diatur. Isi %1 di service.ini pada folder program, lalu mulai ulang program.</translation>
    </message>
</context>
<context>
    <name>WheelSetting</name>
    <message>
        <source>滚轮键设置</source>
        <translation>Tombol roda</translation>
    </message>
    <message>
        <source>弹出网址</source>
        <translation>Buka alamat web</translation>
    </message>
    <message>
        <source>不弹出网址</source>
        <translation>Jangan buka alamat web</translation>
    </message>
</context>
<context>
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Sepertinya Anda tidak berbicara atau menekan tombol terlalu singkat</translation>
    </message>
</context>
<context>
    <name>XunFeiTranslator</name>
    <message>
        <source>要翻译的文字有 %1 字，超过了翻译服务每次 %2 字的上限，请分段翻译</source>
        <translation>Teks yang akan diterjemahkan berisi %1 karakter, melebihi batas %2 karakter per permintaan layanan terjemahan; terjemahkan per bagian</translation>
    </message>
</context>
<context>
    <name>XunfeiOCR</name>
    <message>
        <source>图片太大：缩小后仍超过文字识别服务的 4 MB 上限</source>
        <translation>Gambar terlalu besar: meskipun diperkecil masih melebihi batas 4 MB layanan OCR</translation>
    </message>
</context>
<context>
    <name>tipsDlg</name>
    <message>
        <source>设备还未通信，不能使用语音</source>
        <translation>Perangkat belum terhubung, suara belum dapat digunakan</translation>
    </message>
</context>
</TS>
