!HPF$ distribute a
!hpf$ independent
!HPFX comment
