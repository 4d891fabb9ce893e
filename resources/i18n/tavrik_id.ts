<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id" sourcelanguage="zh_CN">
<context>
    <name>AiSetting</name>
    <message>
        <source>智能设置</source>
        <translation>Pengaturan cerdas</translation>
    </message>
</context>
<context>
    <name>Debug</name>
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
    <name>FunControlCenter</name>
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
        <source>微软语音识别服务不可用</source>
        <translation>Pengenalan suara Microsoft tidak tersedia</translation>
    </message>
    <message>
        <source>会议转写服务不可用</source>
        <translation>Layanan transkripsi rapat tidak tersedia</translation>
    </message>
    <message>
        <source>识别文字为空</source>
        <translation>Tidak ada teks yang dikenali</translation>
    </message>
</context>
<context>
    <name>InsSetting</name>
    <message>
        <source>云指令设置</source>
        <translation>Perintah cloud</translation>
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
        <source>智能设置</source>
        <translation>Pengaturan cerdas</translation>
    </message>
    <message>
        <source>鼠标设置</source>
        <translation>Pengaturan mouse</translation>
    </message>
    <message>
        <source>翻译设置</source>
        <translation>Pengaturan terjemahan</translation>
    </message>
    <message>
        <source>云指令设置</source>
        <translation>Perintah cloud</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Pengaturan perangkat lunak</translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation>Panduan penggunaan</translation>
    </message>
    <message>
        <source>AI导航</source>
        <translation>Navigasi AI</translation>
    </message>
    <message>
        <source>会议纪要</source>
        <translation>Notulen rapat</translation>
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
        <source>AI大模型</source>
        <translation>Model AI</translation>
    </message>
    <message>
        <source>一键安装Kormo</source>
        <translation>Pasang Kormo</translation>
    </message>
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
        <source>提示</source>
        <translation>Pemberitahuan</translation>
    </message>
    <message>
        <source>云服务网站未配置</source>
        <translation>Situs layanan cloud belum dikonfigurasi</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Mengerti</translation>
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
        <source>低电量警告</source>
        <translation>Baterai lemah</translation>
    </message>
    <message>
        <source>电量仅剩 %1%，请及时充电！</source>
        <translation>Baterai tinggal %1%, segera isi daya!</translation>
    </message>
    <message>
        <source>Model: </source>
        <translation>Model: </translation>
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
</context>
<context>
    <name>MeetingList</name>
    <message>
        <source>会议纪要</source>
        <translation>Notulen rapat</translation>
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
    <message>
        <source>文字识别请求失败（%1）</source>
        <translation>Permintaan pengenalan teks gagal (%1)</translation>
    </message>
    <message>
        <source>文字识别服务的回复无法解析</source>
        <translation>Balasan layanan pengenalan teks tidak dapat dibaca</translation>
    </message>
    <message>
        <source>文字识别服务返回错误（%1）：%2</source>
        <translation>Layanan pengenalan teks melaporkan kesalahan (%1): %2</translation>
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
    <name>Setting</name>
    <message>
        <source>鼠标设置</source>
        <translation>Pengaturan mouse</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>软件设置</source>
        <translation>Pengaturan perangkat lunak</translation>
    </message>
</context>
<context>
    <name>TencentCloudSpeech</name>
    <message>
        <source>无法连接语音识别服务</source>
        <translation>Tidak dapat terhubung ke layanan pengenalan suara</translation>
    </message>
    <message>
        <source>语音识别服务未配置</source>
        <translation>Layanan pengenalan suara belum dikonfigurasi</translation>
    </message>
    <message>
        <source>语音识别服务连接中断</source>
        <translation>Koneksi ke layanan pengenalan suara terputus</translation>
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
        <translation>Pengenalan gambar - terjemahan teks</translation>
    </message>
    <message>
        <source>图片识别-文字识别</source>
        <translation>Pengenalan gambar - pengenalan teks</translation>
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
        <source>翻译设置</source>
        <translation>Pengaturan terjemahan</translation>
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
    <name>XFYunWebApiDomestic</name>
    <message>
        <source>语音识别服务连接失败</source>
        <translation>Gagal terhubung ke layanan pengenalan suara</translation>
    </message>
    <message>
        <source>您好像没有说话或者按键时间过短</source>
        <translation>Sepertinya Anda tidak berbicara atau menekan tombol terlalu singkat</translation>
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
