C comment
c comment
* comment
! comment
CHPF$ INDEPENDENT
!hpf$1 NEW
CHPFX comment
      END
