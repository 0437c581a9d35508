! Each elemental numeric model and rounding intrinsic of a constant edge
! value (zeros, subnormals, HUGE, values next to 1 and to a half, values near
! the INTEGER(4) range) folded by the compiler equals the same reference
! computed at run time; only disagreements are printed.
module fold_show
  implicit none
  integer :: ncheck = 0
  interface show
    module procedure show_i1
    module procedure show_i2
    module procedure show_i4
    module procedure show_i8
    module procedure show_r4
    module procedure show_r8
    module procedure show_r16
    module procedure show_c4
    module procedure show_c8
    module procedure show_c16
    module procedure show_l4
  end interface
contains
  subroutine show_i1(lab, a, b)
    character(*), intent(in) :: lab
    integer(1), intent(in) :: a, b
    ncheck = ncheck + 1
    if (a /= b) print '(a,1x,i0,1x,i0)', 'DIFF '//lab, a, b
  end subroutine
  subroutine show_i2(lab, a, b)
    character(*), intent(in) :: lab
    integer(2), intent(in) :: a, b
    ncheck = ncheck + 1
    if (a /= b) print '(a,1x,i0,1x,i0)', 'DIFF '//lab, a, b
  end subroutine
  subroutine show_i4(lab, a, b)
    character(*), intent(in) :: lab
    integer(4), intent(in) :: a, b
    ncheck = ncheck + 1
    if (a /= b) print '(a,1x,i0,1x,i0)', 'DIFF '//lab, a, b
  end subroutine
  subroutine show_i8(lab, a, b)
    character(*), intent(in) :: lab
    integer(8), intent(in) :: a, b
    ncheck = ncheck + 1
    if (a /= b) print '(a,1x,i0,1x,i0)', 'DIFF '//lab, a, b
  end subroutine
  subroutine show_r4(lab, a, b)
    character(*), intent(in) :: lab
    real(4), intent(in) :: a, b
    ncheck = ncheck + 1
    if (transfer(a,0) /= transfer(b,0)) print '(a,1x,z8.8,1x,z8.8,2es18.9)', 'DIFF '//lab, transfer(a,0), transfer(b,0), a, b
  end subroutine
  subroutine show_r8(lab, a, b)
    character(*), intent(in) :: lab
    real(8), intent(in) :: a, b
    ncheck = ncheck + 1
    if (transfer(a,0_8) /= transfer(b,0_8)) print '(a,1x,z16.16,1x,z16.16,2es25.16)', 'DIFF '//lab, transfer(a,0_8), transfer(b,0_8), a, b
  end subroutine
  subroutine show_r16(lab, a, b)
    character(*), intent(in) :: lab
    real(16), intent(in) :: a, b
    integer(8) :: x(2), y(2)
    ncheck = ncheck + 1
    x = transfer(a,x); y = transfer(b,y)
    if (any(x /= y)) print '(a,1x,2z16.16,1x,2z16.16,2es45.35)', 'DIFF '//lab, x(2),x(1), y(2),y(1), a, b
  end subroutine
  subroutine show_c4(lab, a, b)
    character(*), intent(in) :: lab
    complex(4), intent(in) :: a, b
    call show_r4(lab//' re', real(a), real(b))
    call show_r4(lab//' im', aimag(a), aimag(b))
  end subroutine
  subroutine show_c8(lab, a, b)
    character(*), intent(in) :: lab
    complex(8), intent(in) :: a, b
    call show_r8(lab//' re', real(a), real(b))
    call show_r8(lab//' im', aimag(a), aimag(b))
  end subroutine
  subroutine show_c16(lab, a, b)
    character(*), intent(in) :: lab
    complex(16), intent(in) :: a, b
    call show_r16(lab//' re', real(a), real(b))
    call show_r16(lab//' im', aimag(a), aimag(b))
  end subroutine
  subroutine show_l4(lab, a, b)
    character(*), intent(in) :: lab
    logical, intent(in) :: a, b
    ncheck = ncheck + 1
    if (a .neqv. b) print *, 'DIFF '//lab, a, b
  end subroutine
end module fold_show
program fold_matches_computed_model
  use fold_show
  implicit none
  real(4) :: one4
  real(8) :: one8
  real(16) :: one16
  character(len=12) :: s = '1.0 1.0 1.0'
  read (s, *) one4, one8, one16
  call show('aint(x) x=0.0_4', &
    aint(0.0_4), &
    aint((0.0_4)*one4))
  call show('aint(x) x=-0.0_4', &
    aint(-0.0_4), &
    aint((-0.0_4)*one4))
  call show('aint(x) x=tiny(0.0_4)', &
    aint(tiny(0.0_4)), &
    aint((tiny(0.0_4))*one4))
  call show('aint(x) x=-tiny(0.0_4)', &
    aint(-tiny(0.0_4)), &
    aint((-tiny(0.0_4))*one4))
  call show('aint(x) x=huge(0.0_4)', &
    aint(huge(0.0_4)), &
    aint((huge(0.0_4))*one4))
  call show('aint(x) x=-huge(0.0_4)', &
    aint(-huge(0.0_4)), &
    aint((-huge(0.0_4))*one4))
  call show('aint(x) x=1.0e-40_4', &
    aint(1.0e-40_4), &
    aint((1.0e-40_4)*one4))
  call show('aint(x) x=-1.4e-45_4', &
    aint(-1.4e-45_4), &
    aint((-1.4e-45_4)*one4))
  call show('aint(x) x=0.99999994_4', &
    aint(0.99999994_4), &
    aint((0.99999994_4)*one4))
  call show('aint(x) x=0.5_4', &
    aint(0.5_4), &
    aint((0.5_4)*one4))
  call show('aint(x) x=-0.5_4', &
    aint(-0.5_4), &
    aint((-0.5_4)*one4))
  call show('aint(x) x=0.49999997_4', &
    aint(0.49999997_4), &
    aint((0.49999997_4)*one4))
  call show('aint(x) x=-0.49999997_4', &
    aint(-0.49999997_4), &
    aint((-0.49999997_4)*one4))
  call show('aint(x) x=2.5_4', &
    aint(2.5_4), &
    aint((2.5_4)*one4))
  call show('aint(x) x=-2.5_4', &
    aint(-2.5_4), &
    aint((-2.5_4)*one4))
  call show('aint(x) x=2.1474835e9_4', &
    aint(2.1474835e9_4), &
    aint((2.1474835e9_4)*one4))
  call show('aint(x) x=-2.1474836e9_4', &
    aint(-2.1474836e9_4), &
    aint((-2.1474836e9_4)*one4))
  call show('anint(x) x=0.0_4', &
    anint(0.0_4), &
    anint((0.0_4)*one4))
  call show('anint(x) x=-0.0_4', &
    anint(-0.0_4), &
    anint((-0.0_4)*one4))
  call show('anint(x) x=tiny(0.0_4)', &
    anint(tiny(0.0_4)), &
    anint((tiny(0.0_4))*one4))
  call show('anint(x) x=-tiny(0.0_4)', &
    anint(-tiny(0.0_4)), &
    anint((-tiny(0.0_4))*one4))
  call show('anint(x) x=huge(0.0_4)', &
    anint(huge(0.0_4)), &
    anint((huge(0.0_4))*one4))
  call show('anint(x) x=-huge(0.0_4)', &
    anint(-huge(0.0_4)), &
    anint((-huge(0.0_4))*one4))
  call show('anint(x) x=1.0e-40_4', &
    anint(1.0e-40_4), &
    anint((1.0e-40_4)*one4))
  call show('anint(x) x=-1.4e-45_4', &
    anint(-1.4e-45_4), &
    anint((-1.4e-45_4)*one4))
  call show('anint(x) x=0.99999994_4', &
    anint(0.99999994_4), &
    anint((0.99999994_4)*one4))
  call show('anint(x) x=0.5_4', &
    anint(0.5_4), &
    anint((0.5_4)*one4))
  call show('anint(x) x=-0.5_4', &
    anint(-0.5_4), &
    anint((-0.5_4)*one4))
  call show('anint(x) x=0.49999997_4', &
    anint(0.49999997_4), &
    anint((0.49999997_4)*one4))
  call show('anint(x) x=-0.49999997_4', &
    anint(-0.49999997_4), &
    anint((-0.49999997_4)*one4))
  call show('anint(x) x=2.5_4', &
    anint(2.5_4), &
    anint((2.5_4)*one4))
  call show('anint(x) x=-2.5_4', &
    anint(-2.5_4), &
    anint((-2.5_4)*one4))
  call show('anint(x) x=2.1474835e9_4', &
    anint(2.1474835e9_4), &
    anint((2.1474835e9_4)*one4))
  call show('anint(x) x=-2.1474836e9_4', &
    anint(-2.1474836e9_4), &
    anint((-2.1474836e9_4)*one4))
  call show('nint(x) x=0.0_4', &
    nint(0.0_4), &
    nint((0.0_4)*one4))
  call show('nint(x) x=-0.0_4', &
    nint(-0.0_4), &
    nint((-0.0_4)*one4))
  call show('nint(x) x=tiny(0.0_4)', &
    nint(tiny(0.0_4)), &
    nint((tiny(0.0_4))*one4))
  call show('nint(x) x=-tiny(0.0_4)', &
    nint(-tiny(0.0_4)), &
    nint((-tiny(0.0_4))*one4))
  call show('nint(x) x=1.0e-40_4', &
    nint(1.0e-40_4), &
    nint((1.0e-40_4)*one4))
  call show('nint(x) x=-1.4e-45_4', &
    nint(-1.4e-45_4), &
    nint((-1.4e-45_4)*one4))
  call show('nint(x) x=0.99999994_4', &
    nint(0.99999994_4), &
    nint((0.99999994_4)*one4))
  call show('nint(x) x=0.5_4', &
    nint(0.5_4), &
    nint((0.5_4)*one4))
  call show('nint(x) x=-0.5_4', &
    nint(-0.5_4), &
    nint((-0.5_4)*one4))
  call show('nint(x) x=0.49999997_4', &
    nint(0.49999997_4), &
    nint((0.49999997_4)*one4))
  call show('nint(x) x=-0.49999997_4', &
    nint(-0.49999997_4), &
    nint((-0.49999997_4)*one4))
  call show('nint(x) x=2.5_4', &
    nint(2.5_4), &
    nint((2.5_4)*one4))
  call show('nint(x) x=-2.5_4', &
    nint(-2.5_4), &
    nint((-2.5_4)*one4))
  call show('nint(x) x=2.1474835e9_4', &
    nint(2.1474835e9_4), &
    nint((2.1474835e9_4)*one4))
  call show('nint(x) x=-2.1474836e9_4', &
    nint(-2.1474836e9_4), &
    nint((-2.1474836e9_4)*one4))
  call show('int(x) x=0.0_4', &
    int(0.0_4), &
    int((0.0_4)*one4))
  call show('int(x) x=-0.0_4', &
    int(-0.0_4), &
    int((-0.0_4)*one4))
  call show('int(x) x=tiny(0.0_4)', &
    int(tiny(0.0_4)), &
    int((tiny(0.0_4))*one4))
  call show('int(x) x=-tiny(0.0_4)', &
    int(-tiny(0.0_4)), &
    int((-tiny(0.0_4))*one4))
  call show('int(x) x=1.0e-40_4', &
    int(1.0e-40_4), &
    int((1.0e-40_4)*one4))
  call show('int(x) x=-1.4e-45_4', &
    int(-1.4e-45_4), &
    int((-1.4e-45_4)*one4))
  call show('int(x) x=0.99999994_4', &
    int(0.99999994_4), &
    int((0.99999994_4)*one4))
  call show('int(x) x=0.5_4', &
    int(0.5_4), &
    int((0.5_4)*one4))
  call show('int(x) x=-0.5_4', &
    int(-0.5_4), &
    int((-0.5_4)*one4))
  call show('int(x) x=0.49999997_4', &
    int(0.49999997_4), &
    int((0.49999997_4)*one4))
  call show('int(x) x=-0.49999997_4', &
    int(-0.49999997_4), &
    int((-0.49999997_4)*one4))
  call show('int(x) x=2.5_4', &
    int(2.5_4), &
    int((2.5_4)*one4))
  call show('int(x) x=-2.5_4', &
    int(-2.5_4), &
    int((-2.5_4)*one4))
  call show('int(x) x=2.1474835e9_4', &
    int(2.1474835e9_4), &
    int((2.1474835e9_4)*one4))
  call show('int(x) x=-2.1474836e9_4', &
    int(-2.1474836e9_4), &
    int((-2.1474836e9_4)*one4))
  call show('ceiling(x) x=0.0_4', &
    ceiling(0.0_4), &
    ceiling((0.0_4)*one4))
  call show('ceiling(x) x=-0.0_4', &
    ceiling(-0.0_4), &
    ceiling((-0.0_4)*one4))
  call show('ceiling(x) x=tiny(0.0_4)', &
    ceiling(tiny(0.0_4)), &
    ceiling((tiny(0.0_4))*one4))
  call show('ceiling(x) x=-tiny(0.0_4)', &
    ceiling(-tiny(0.0_4)), &
    ceiling((-tiny(0.0_4))*one4))
  call show('ceiling(x) x=1.0e-40_4', &
    ceiling(1.0e-40_4), &
    ceiling((1.0e-40_4)*one4))
  call show('ceiling(x) x=-1.4e-45_4', &
    ceiling(-1.4e-45_4), &
    ceiling((-1.4e-45_4)*one4))
  call show('ceiling(x) x=0.99999994_4', &
    ceiling(0.99999994_4), &
    ceiling((0.99999994_4)*one4))
  call show('ceiling(x) x=0.5_4', &
    ceiling(0.5_4), &
    ceiling((0.5_4)*one4))
  call show('ceiling(x) x=-0.5_4', &
    ceiling(-0.5_4), &
    ceiling((-0.5_4)*one4))
  call show('ceiling(x) x=0.49999997_4', &
    ceiling(0.49999997_4), &
    ceiling((0.49999997_4)*one4))
  call show('ceiling(x) x=-0.49999997_4', &
    ceiling(-0.49999997_4), &
    ceiling((-0.49999997_4)*one4))
  call show('ceiling(x) x=2.5_4', &
    ceiling(2.5_4), &
    ceiling((2.5_4)*one4))
  call show('ceiling(x) x=-2.5_4', &
    ceiling(-2.5_4), &
    ceiling((-2.5_4)*one4))
  call show('ceiling(x) x=2.1474835e9_4', &
    ceiling(2.1474835e9_4), &
    ceiling((2.1474835e9_4)*one4))
  call show('ceiling(x) x=-2.1474836e9_4', &
    ceiling(-2.1474836e9_4), &
    ceiling((-2.1474836e9_4)*one4))
  call show('floor(x) x=0.0_4', &
    floor(0.0_4), &
    floor((0.0_4)*one4))
  call show('floor(x) x=-0.0_4', &
    floor(-0.0_4), &
    floor((-0.0_4)*one4))
  call show('floor(x) x=tiny(0.0_4)', &
    floor(tiny(0.0_4)), &
    floor((tiny(0.0_4))*one4))
  call show('floor(x) x=-tiny(0.0_4)', &
    floor(-tiny(0.0_4)), &
    floor((-tiny(0.0_4))*one4))
  call show('floor(x) x=1.0e-40_4', &
    floor(1.0e-40_4), &
    floor((1.0e-40_4)*one4))
  call show('floor(x) x=-1.4e-45_4', &
    floor(-1.4e-45_4), &
    floor((-1.4e-45_4)*one4))
  call show('floor(x) x=0.99999994_4', &
    floor(0.99999994_4), &
    floor((0.99999994_4)*one4))
  call show('floor(x) x=0.5_4', &
    floor(0.5_4), &
    floor((0.5_4)*one4))
  call show('floor(x) x=-0.5_4', &
    floor(-0.5_4), &
    floor((-0.5_4)*one4))
  call show('floor(x) x=0.49999997_4', &
    floor(0.49999997_4), &
    floor((0.49999997_4)*one4))
  call show('floor(x) x=-0.49999997_4', &
    floor(-0.49999997_4), &
    floor((-0.49999997_4)*one4))
  call show('floor(x) x=2.5_4', &
    floor(2.5_4), &
    floor((2.5_4)*one4))
  call show('floor(x) x=-2.5_4', &
    floor(-2.5_4), &
    floor((-2.5_4)*one4))
  call show('floor(x) x=2.1474835e9_4', &
    floor(2.1474835e9_4), &
    floor((2.1474835e9_4)*one4))
  call show('floor(x) x=-2.1474836e9_4', &
    floor(-2.1474836e9_4), &
    floor((-2.1474836e9_4)*one4))
  call show('exponent(x) x=0.0_4', &
    exponent(0.0_4), &
    exponent((0.0_4)*one4))
  call show('exponent(x) x=-0.0_4', &
    exponent(-0.0_4), &
    exponent((-0.0_4)*one4))
  call show('exponent(x) x=tiny(0.0_4)', &
    exponent(tiny(0.0_4)), &
    exponent((tiny(0.0_4))*one4))
  call show('exponent(x) x=-tiny(0.0_4)', &
    exponent(-tiny(0.0_4)), &
    exponent((-tiny(0.0_4))*one4))
  call show('exponent(x) x=huge(0.0_4)', &
    exponent(huge(0.0_4)), &
    exponent((huge(0.0_4))*one4))
  call show('exponent(x) x=-huge(0.0_4)', &
    exponent(-huge(0.0_4)), &
    exponent((-huge(0.0_4))*one4))
  call show('exponent(x) x=1.0e-40_4', &
    exponent(1.0e-40_4), &
    exponent((1.0e-40_4)*one4))
  call show('exponent(x) x=-1.4e-45_4', &
    exponent(-1.4e-45_4), &
    exponent((-1.4e-45_4)*one4))
  call show('exponent(x) x=0.99999994_4', &
    exponent(0.99999994_4), &
    exponent((0.99999994_4)*one4))
  call show('exponent(x) x=0.5_4', &
    exponent(0.5_4), &
    exponent((0.5_4)*one4))
  call show('exponent(x) x=-0.5_4', &
    exponent(-0.5_4), &
    exponent((-0.5_4)*one4))
  call show('exponent(x) x=0.49999997_4', &
    exponent(0.49999997_4), &
    exponent((0.49999997_4)*one4))
  call show('exponent(x) x=-0.49999997_4', &
    exponent(-0.49999997_4), &
    exponent((-0.49999997_4)*one4))
  call show('exponent(x) x=2.5_4', &
    exponent(2.5_4), &
    exponent((2.5_4)*one4))
  call show('exponent(x) x=-2.5_4', &
    exponent(-2.5_4), &
    exponent((-2.5_4)*one4))
  call show('exponent(x) x=2.1474835e9_4', &
    exponent(2.1474835e9_4), &
    exponent((2.1474835e9_4)*one4))
  call show('exponent(x) x=-2.1474836e9_4', &
    exponent(-2.1474836e9_4), &
    exponent((-2.1474836e9_4)*one4))
  call show('fraction(x) x=0.0_4', &
    fraction(0.0_4), &
    fraction((0.0_4)*one4))
  call show('fraction(x) x=-0.0_4', &
    fraction(-0.0_4), &
    fraction((-0.0_4)*one4))
  call show('fraction(x) x=tiny(0.0_4)', &
    fraction(tiny(0.0_4)), &
    fraction((tiny(0.0_4))*one4))
  call show('fraction(x) x=-tiny(0.0_4)', &
    fraction(-tiny(0.0_4)), &
    fraction((-tiny(0.0_4))*one4))
  call show('fraction(x) x=huge(0.0_4)', &
    fraction(huge(0.0_4)), &
    fraction((huge(0.0_4))*one4))
  call show('fraction(x) x=-huge(0.0_4)', &
    fraction(-huge(0.0_4)), &
    fraction((-huge(0.0_4))*one4))
  call show('fraction(x) x=1.0e-40_4', &
    fraction(1.0e-40_4), &
    fraction((1.0e-40_4)*one4))
  call show('fraction(x) x=-1.4e-45_4', &
    fraction(-1.4e-45_4), &
    fraction((-1.4e-45_4)*one4))
  call show('fraction(x) x=0.99999994_4', &
    fraction(0.99999994_4), &
    fraction((0.99999994_4)*one4))
  call show('fraction(x) x=0.5_4', &
    fraction(0.5_4), &
    fraction((0.5_4)*one4))
  call show('fraction(x) x=-0.5_4', &
    fraction(-0.5_4), &
    fraction((-0.5_4)*one4))
  call show('fraction(x) x=0.49999997_4', &
    fraction(0.49999997_4), &
    fraction((0.49999997_4)*one4))
  call show('fraction(x) x=-0.49999997_4', &
    fraction(-0.49999997_4), &
    fraction((-0.49999997_4)*one4))
  call show('fraction(x) x=2.5_4', &
    fraction(2.5_4), &
    fraction((2.5_4)*one4))
  call show('fraction(x) x=-2.5_4', &
    fraction(-2.5_4), &
    fraction((-2.5_4)*one4))
  call show('fraction(x) x=2.1474835e9_4', &
    fraction(2.1474835e9_4), &
    fraction((2.1474835e9_4)*one4))
  call show('fraction(x) x=-2.1474836e9_4', &
    fraction(-2.1474836e9_4), &
    fraction((-2.1474836e9_4)*one4))
  call show('nearest(x,1.0) x=0.0_4', &
    nearest(0.0_4,1.0), &
    nearest((0.0_4)*one4,1.0))
  call show('nearest(x,1.0) x=-0.0_4', &
    nearest(-0.0_4,1.0), &
    nearest((-0.0_4)*one4,1.0))
  call show('nearest(x,1.0) x=tiny(0.0_4)', &
    nearest(tiny(0.0_4),1.0), &
    nearest((tiny(0.0_4))*one4,1.0))
  call show('nearest(x,1.0) x=-tiny(0.0_4)', &
    nearest(-tiny(0.0_4),1.0), &
    nearest((-tiny(0.0_4))*one4,1.0))
  call show('nearest(x,1.0) x=-huge(0.0_4)', &
    nearest(-huge(0.0_4),1.0), &
    nearest((-huge(0.0_4))*one4,1.0))
  call show('nearest(x,1.0) x=1.0e-40_4', &
    nearest(1.0e-40_4,1.0), &
    nearest((1.0e-40_4)*one4,1.0))
  call show('nearest(x,1.0) x=-1.4e-45_4', &
    nearest(-1.4e-45_4,1.0), &
    nearest((-1.4e-45_4)*one4,1.0))
  call show('nearest(x,1.0) x=0.99999994_4', &
    nearest(0.99999994_4,1.0), &
    nearest((0.99999994_4)*one4,1.0))
  call show('nearest(x,1.0) x=0.5_4', &
    nearest(0.5_4,1.0), &
    nearest((0.5_4)*one4,1.0))
  call show('nearest(x,1.0) x=-0.5_4', &
    nearest(-0.5_4,1.0), &
    nearest((-0.5_4)*one4,1.0))
  call show('nearest(x,1.0) x=0.49999997_4', &
    nearest(0.49999997_4,1.0), &
    nearest((0.49999997_4)*one4,1.0))
  call show('nearest(x,1.0) x=-0.49999997_4', &
    nearest(-0.49999997_4,1.0), &
    nearest((-0.49999997_4)*one4,1.0))
  call show('nearest(x,1.0) x=2.5_4', &
    nearest(2.5_4,1.0), &
    nearest((2.5_4)*one4,1.0))
  call show('nearest(x,1.0) x=-2.5_4', &
    nearest(-2.5_4,1.0), &
    nearest((-2.5_4)*one4,1.0))
  call show('nearest(x,1.0) x=2.1474835e9_4', &
    nearest(2.1474835e9_4,1.0), &
    nearest((2.1474835e9_4)*one4,1.0))
  call show('nearest(x,1.0) x=-2.1474836e9_4', &
    nearest(-2.1474836e9_4,1.0), &
    nearest((-2.1474836e9_4)*one4,1.0))
  call show('nearest(x,-1.0) x=0.0_4', &
    nearest(0.0_4,-1.0), &
    nearest((0.0_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-0.0_4', &
    nearest(-0.0_4,-1.0), &
    nearest((-0.0_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=tiny(0.0_4)', &
    nearest(tiny(0.0_4),-1.0), &
    nearest((tiny(0.0_4))*one4,-1.0))
  call show('nearest(x,-1.0) x=-tiny(0.0_4)', &
    nearest(-tiny(0.0_4),-1.0), &
    nearest((-tiny(0.0_4))*one4,-1.0))
  call show('nearest(x,-1.0) x=huge(0.0_4)', &
    nearest(huge(0.0_4),-1.0), &
    nearest((huge(0.0_4))*one4,-1.0))
  call show('nearest(x,-1.0) x=1.0e-40_4', &
    nearest(1.0e-40_4,-1.0), &
    nearest((1.0e-40_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-1.4e-45_4', &
    nearest(-1.4e-45_4,-1.0), &
    nearest((-1.4e-45_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=0.99999994_4', &
    nearest(0.99999994_4,-1.0), &
    nearest((0.99999994_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=0.5_4', &
    nearest(0.5_4,-1.0), &
    nearest((0.5_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-0.5_4', &
    nearest(-0.5_4,-1.0), &
    nearest((-0.5_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=0.49999997_4', &
    nearest(0.49999997_4,-1.0), &
    nearest((0.49999997_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-0.49999997_4', &
    nearest(-0.49999997_4,-1.0), &
    nearest((-0.49999997_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=2.5_4', &
    nearest(2.5_4,-1.0), &
    nearest((2.5_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-2.5_4', &
    nearest(-2.5_4,-1.0), &
    nearest((-2.5_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=2.1474835e9_4', &
    nearest(2.1474835e9_4,-1.0), &
    nearest((2.1474835e9_4)*one4,-1.0))
  call show('nearest(x,-1.0) x=-2.1474836e9_4', &
    nearest(-2.1474836e9_4,-1.0), &
    nearest((-2.1474836e9_4)*one4,-1.0))
  call show('spacing(x) x=0.0_4', &
    spacing(0.0_4), &
    spacing((0.0_4)*one4))
  call show('spacing(x) x=-0.0_4', &
    spacing(-0.0_4), &
    spacing((-0.0_4)*one4))
  call show('spacing(x) x=tiny(0.0_4)', &
    spacing(tiny(0.0_4)), &
    spacing((tiny(0.0_4))*one4))
  call show('spacing(x) x=-tiny(0.0_4)', &
    spacing(-tiny(0.0_4)), &
    spacing((-tiny(0.0_4))*one4))
  call show('spacing(x) x=huge(0.0_4)', &
    spacing(huge(0.0_4)), &
    spacing((huge(0.0_4))*one4))
  call show('spacing(x) x=-huge(0.0_4)', &
    spacing(-huge(0.0_4)), &
    spacing((-huge(0.0_4))*one4))
  call show('spacing(x) x=1.0e-40_4', &
    spacing(1.0e-40_4), &
    spacing((1.0e-40_4)*one4))
  call show('spacing(x) x=-1.4e-45_4', &
    spacing(-1.4e-45_4), &
    spacing((-1.4e-45_4)*one4))
  call show('spacing(x) x=0.99999994_4', &
    spacing(0.99999994_4), &
    spacing((0.99999994_4)*one4))
  call show('spacing(x) x=0.5_4', &
    spacing(0.5_4), &
    spacing((0.5_4)*one4))
  call show('spacing(x) x=-0.5_4', &
    spacing(-0.5_4), &
    spacing((-0.5_4)*one4))
  call show('spacing(x) x=0.49999997_4', &
    spacing(0.49999997_4), &
    spacing((0.49999997_4)*one4))
  call show('spacing(x) x=-0.49999997_4', &
    spacing(-0.49999997_4), &
    spacing((-0.49999997_4)*one4))
  call show('spacing(x) x=2.5_4', &
    spacing(2.5_4), &
    spacing((2.5_4)*one4))
  call show('spacing(x) x=-2.5_4', &
    spacing(-2.5_4), &
    spacing((-2.5_4)*one4))
  call show('spacing(x) x=2.1474835e9_4', &
    spacing(2.1474835e9_4), &
    spacing((2.1474835e9_4)*one4))
  call show('spacing(x) x=-2.1474836e9_4', &
    spacing(-2.1474836e9_4), &
    spacing((-2.1474836e9_4)*one4))
  call show('rrspacing(x) x=0.0_4', &
    rrspacing(0.0_4), &
    rrspacing((0.0_4)*one4))
  call show('rrspacing(x) x=-0.0_4', &
    rrspacing(-0.0_4), &
    rrspacing((-0.0_4)*one4))
  call show('rrspacing(x) x=tiny(0.0_4)', &
    rrspacing(tiny(0.0_4)), &
    rrspacing((tiny(0.0_4))*one4))
  call show('rrspacing(x) x=-tiny(0.0_4)', &
    rrspacing(-tiny(0.0_4)), &
    rrspacing((-tiny(0.0_4))*one4))
  call show('rrspacing(x) x=huge(0.0_4)', &
    rrspacing(huge(0.0_4)), &
    rrspacing((huge(0.0_4))*one4))
  call show('rrspacing(x) x=-huge(0.0_4)', &
    rrspacing(-huge(0.0_4)), &
    rrspacing((-huge(0.0_4))*one4))
  call show('rrspacing(x) x=1.0e-40_4', &
    rrspacing(1.0e-40_4), &
    rrspacing((1.0e-40_4)*one4))
  call show('rrspacing(x) x=-1.4e-45_4', &
    rrspacing(-1.4e-45_4), &
    rrspacing((-1.4e-45_4)*one4))
  call show('rrspacing(x) x=0.99999994_4', &
    rrspacing(0.99999994_4), &
    rrspacing((0.99999994_4)*one4))
  call show('rrspacing(x) x=0.5_4', &
    rrspacing(0.5_4), &
    rrspacing((0.5_4)*one4))
  call show('rrspacing(x) x=-0.5_4', &
    rrspacing(-0.5_4), &
    rrspacing((-0.5_4)*one4))
  call show('rrspacing(x) x=0.49999997_4', &
    rrspacing(0.49999997_4), &
    rrspacing((0.49999997_4)*one4))
  call show('rrspacing(x) x=-0.49999997_4', &
    rrspacing(-0.49999997_4), &
    rrspacing((-0.49999997_4)*one4))
  call show('rrspacing(x) x=2.5_4', &
    rrspacing(2.5_4), &
    rrspacing((2.5_4)*one4))
  call show('rrspacing(x) x=-2.5_4', &
    rrspacing(-2.5_4), &
    rrspacing((-2.5_4)*one4))
  call show('rrspacing(x) x=2.1474835e9_4', &
    rrspacing(2.1474835e9_4), &
    rrspacing((2.1474835e9_4)*one4))
  call show('rrspacing(x) x=-2.1474836e9_4', &
    rrspacing(-2.1474836e9_4), &
    rrspacing((-2.1474836e9_4)*one4))
  call show('set_exponent(x,3) x=0.0_4', &
    set_exponent(0.0_4,3), &
    set_exponent((0.0_4)*one4,3))
  call show('set_exponent(x,3) x=-0.0_4', &
    set_exponent(-0.0_4,3), &
    set_exponent((-0.0_4)*one4,3))
  call show('set_exponent(x,3) x=tiny(0.0_4)', &
    set_exponent(tiny(0.0_4),3), &
    set_exponent((tiny(0.0_4))*one4,3))
  call show('set_exponent(x,3) x=-tiny(0.0_4)', &
    set_exponent(-tiny(0.0_4),3), &
    set_exponent((-tiny(0.0_4))*one4,3))
  call show('set_exponent(x,3) x=huge(0.0_4)', &
    set_exponent(huge(0.0_4),3), &
    set_exponent((huge(0.0_4))*one4,3))
  call show('set_exponent(x,3) x=-huge(0.0_4)', &
    set_exponent(-huge(0.0_4),3), &
    set_exponent((-huge(0.0_4))*one4,3))
  call show('set_exponent(x,3) x=1.0e-40_4', &
    set_exponent(1.0e-40_4,3), &
    set_exponent((1.0e-40_4)*one4,3))
  call show('set_exponent(x,3) x=-1.4e-45_4', &
    set_exponent(-1.4e-45_4,3), &
    set_exponent((-1.4e-45_4)*one4,3))
  call show('set_exponent(x,3) x=0.99999994_4', &
    set_exponent(0.99999994_4,3), &
    set_exponent((0.99999994_4)*one4,3))
  call show('set_exponent(x,3) x=0.5_4', &
    set_exponent(0.5_4,3), &
    set_exponent((0.5_4)*one4,3))
  call show('set_exponent(x,3) x=-0.5_4', &
    set_exponent(-0.5_4,3), &
    set_exponent((-0.5_4)*one4,3))
  call show('set_exponent(x,3) x=0.49999997_4', &
    set_exponent(0.49999997_4,3), &
    set_exponent((0.49999997_4)*one4,3))
  call show('set_exponent(x,3) x=-0.49999997_4', &
    set_exponent(-0.49999997_4,3), &
    set_exponent((-0.49999997_4)*one4,3))
  call show('set_exponent(x,3) x=2.5_4', &
    set_exponent(2.5_4,3), &
    set_exponent((2.5_4)*one4,3))
  call show('set_exponent(x,3) x=-2.5_4', &
    set_exponent(-2.5_4,3), &
    set_exponent((-2.5_4)*one4,3))
  call show('set_exponent(x,3) x=2.1474835e9_4', &
    set_exponent(2.1474835e9_4,3), &
    set_exponent((2.1474835e9_4)*one4,3))
  call show('set_exponent(x,3) x=-2.1474836e9_4', &
    set_exponent(-2.1474836e9_4,3), &
    set_exponent((-2.1474836e9_4)*one4,3))
  call show('scale(x,3) x=0.0_4', &
    scale(0.0_4,3), &
    scale((0.0_4)*one4,3))
  call show('scale(x,3) x=-0.0_4', &
    scale(-0.0_4,3), &
    scale((-0.0_4)*one4,3))
  call show('scale(x,3) x=tiny(0.0_4)', &
    scale(tiny(0.0_4),3), &
    scale((tiny(0.0_4))*one4,3))
  call show('scale(x,3) x=-tiny(0.0_4)', &
    scale(-tiny(0.0_4),3), &
    scale((-tiny(0.0_4))*one4,3))
  call show('scale(x,3) x=1.0e-40_4', &
    scale(1.0e-40_4,3), &
    scale((1.0e-40_4)*one4,3))
  call show('scale(x,3) x=-1.4e-45_4', &
    scale(-1.4e-45_4,3), &
    scale((-1.4e-45_4)*one4,3))
  call show('scale(x,3) x=0.99999994_4', &
    scale(0.99999994_4,3), &
    scale((0.99999994_4)*one4,3))
  call show('scale(x,3) x=0.5_4', &
    scale(0.5_4,3), &
    scale((0.5_4)*one4,3))
  call show('scale(x,3) x=-0.5_4', &
    scale(-0.5_4,3), &
    scale((-0.5_4)*one4,3))
  call show('scale(x,3) x=0.49999997_4', &
    scale(0.49999997_4,3), &
    scale((0.49999997_4)*one4,3))
  call show('scale(x,3) x=-0.49999997_4', &
    scale(-0.49999997_4,3), &
    scale((-0.49999997_4)*one4,3))
  call show('scale(x,3) x=2.5_4', &
    scale(2.5_4,3), &
    scale((2.5_4)*one4,3))
  call show('scale(x,3) x=-2.5_4', &
    scale(-2.5_4,3), &
    scale((-2.5_4)*one4,3))
  call show('scale(x,3) x=2.1474835e9_4', &
    scale(2.1474835e9_4,3), &
    scale((2.1474835e9_4)*one4,3))
  call show('scale(x,3) x=-2.1474836e9_4', &
    scale(-2.1474836e9_4,3), &
    scale((-2.1474836e9_4)*one4,3))
  call show('scale(x,-3) x=0.0_4', &
    scale(0.0_4,-3), &
    scale((0.0_4)*one4,-3))
  call show('scale(x,-3) x=-0.0_4', &
    scale(-0.0_4,-3), &
    scale((-0.0_4)*one4,-3))
  call show('scale(x,-3) x=tiny(0.0_4)', &
    scale(tiny(0.0_4),-3), &
    scale((tiny(0.0_4))*one4,-3))
  call show('scale(x,-3) x=-tiny(0.0_4)', &
    scale(-tiny(0.0_4),-3), &
    scale((-tiny(0.0_4))*one4,-3))
  call show('scale(x,-3) x=huge(0.0_4)', &
    scale(huge(0.0_4),-3), &
    scale((huge(0.0_4))*one4,-3))
  call show('scale(x,-3) x=-huge(0.0_4)', &
    scale(-huge(0.0_4),-3), &
    scale((-huge(0.0_4))*one4,-3))
  call show('scale(x,-3) x=1.0e-40_4', &
    scale(1.0e-40_4,-3), &
    scale((1.0e-40_4)*one4,-3))
  call show('scale(x,-3) x=-1.4e-45_4', &
    scale(-1.4e-45_4,-3), &
    scale((-1.4e-45_4)*one4,-3))
  call show('scale(x,-3) x=0.99999994_4', &
    scale(0.99999994_4,-3), &
    scale((0.99999994_4)*one4,-3))
  call show('scale(x,-3) x=0.5_4', &
    scale(0.5_4,-3), &
    scale((0.5_4)*one4,-3))
  call show('scale(x,-3) x=-0.5_4', &
    scale(-0.5_4,-3), &
    scale((-0.5_4)*one4,-3))
  call show('scale(x,-3) x=0.49999997_4', &
    scale(0.49999997_4,-3), &
    scale((0.49999997_4)*one4,-3))
  call show('scale(x,-3) x=-0.49999997_4', &
    scale(-0.49999997_4,-3), &
    scale((-0.49999997_4)*one4,-3))
  call show('scale(x,-3) x=2.5_4', &
    scale(2.5_4,-3), &
    scale((2.5_4)*one4,-3))
  call show('scale(x,-3) x=-2.5_4', &
    scale(-2.5_4,-3), &
    scale((-2.5_4)*one4,-3))
  call show('scale(x,-3) x=2.1474835e9_4', &
    scale(2.1474835e9_4,-3), &
    scale((2.1474835e9_4)*one4,-3))
  call show('scale(x,-3) x=-2.1474836e9_4', &
    scale(-2.1474836e9_4,-3), &
    scale((-2.1474836e9_4)*one4,-3))
  call show('aint(x) x=0.0_8', &
    aint(0.0_8), &
    aint((0.0_8)*one8))
  call show('aint(x) x=-0.0_8', &
    aint(-0.0_8), &
    aint((-0.0_8)*one8))
  call show('aint(x) x=tiny(0.0_8)', &
    aint(tiny(0.0_8)), &
    aint((tiny(0.0_8))*one8))
  call show('aint(x) x=-tiny(0.0_8)', &
    aint(-tiny(0.0_8)), &
    aint((-tiny(0.0_8))*one8))
  call show('aint(x) x=huge(0.0_8)', &
    aint(huge(0.0_8)), &
    aint((huge(0.0_8))*one8))
  call show('aint(x) x=-huge(0.0_8)', &
    aint(-huge(0.0_8)), &
    aint((-huge(0.0_8))*one8))
  call show('aint(x) x=4.9406564584124654e-324_8', &
    aint(4.9406564584124654e-324_8), &
    aint((4.9406564584124654e-324_8)*one8))
  call show('aint(x) x=-1.0e-310_8', &
    aint(-1.0e-310_8), &
    aint((-1.0e-310_8)*one8))
  call show('aint(x) x=0.99999999999999989_8', &
    aint(0.99999999999999989_8), &
    aint((0.99999999999999989_8)*one8))
  call show('aint(x) x=0.5_8', &
    aint(0.5_8), &
    aint((0.5_8)*one8))
  call show('aint(x) x=-0.5_8', &
    aint(-0.5_8), &
    aint((-0.5_8)*one8))
  call show('aint(x) x=0.49999999999999994_8', &
    aint(0.49999999999999994_8), &
    aint((0.49999999999999994_8)*one8))
  call show('aint(x) x=-0.49999999999999994_8', &
    aint(-0.49999999999999994_8), &
    aint((-0.49999999999999994_8)*one8))
  call show('aint(x) x=2.5_8', &
    aint(2.5_8), &
    aint((2.5_8)*one8))
  call show('aint(x) x=-2.5_8', &
    aint(-2.5_8), &
    aint((-2.5_8)*one8))
  call show('aint(x) x=2147483647.5_8', &
    aint(2147483647.5_8), &
    aint((2147483647.5_8)*one8))
  call show('aint(x) x=-2147483648.5_8', &
    aint(-2147483648.5_8), &
    aint((-2147483648.5_8)*one8))
  call show('anint(x) x=0.0_8', &
    anint(0.0_8), &
    anint((0.0_8)*one8))
  call show('anint(x) x=-0.0_8', &
    anint(-0.0_8), &
    anint((-0.0_8)*one8))
  call show('anint(x) x=tiny(0.0_8)', &
    anint(tiny(0.0_8)), &
    anint((tiny(0.0_8))*one8))
  call show('anint(x) x=-tiny(0.0_8)', &
    anint(-tiny(0.0_8)), &
    anint((-tiny(0.0_8))*one8))
  call show('anint(x) x=huge(0.0_8)', &
    anint(huge(0.0_8)), &
    anint((huge(0.0_8))*one8))
  call show('anint(x) x=-huge(0.0_8)', &
    anint(-huge(0.0_8)), &
    anint((-huge(0.0_8))*one8))
  call show('anint(x) x=4.9406564584124654e-324_8', &
    anint(4.9406564584124654e-324_8), &
    anint((4.9406564584124654e-324_8)*one8))
  call show('anint(x) x=-1.0e-310_8', &
    anint(-1.0e-310_8), &
    anint((-1.0e-310_8)*one8))
  call show('anint(x) x=0.99999999999999989_8', &
    anint(0.99999999999999989_8), &
    anint((0.99999999999999989_8)*one8))
  call show('anint(x) x=0.5_8', &
    anint(0.5_8), &
    anint((0.5_8)*one8))
  call show('anint(x) x=-0.5_8', &
    anint(-0.5_8), &
    anint((-0.5_8)*one8))
  call show('anint(x) x=0.49999999999999994_8', &
    anint(0.49999999999999994_8), &
    anint((0.49999999999999994_8)*one8))
  call show('anint(x) x=-0.49999999999999994_8', &
    anint(-0.49999999999999994_8), &
    anint((-0.49999999999999994_8)*one8))
  call show('anint(x) x=2.5_8', &
    anint(2.5_8), &
    anint((2.5_8)*one8))
  call show('anint(x) x=-2.5_8', &
    anint(-2.5_8), &
    anint((-2.5_8)*one8))
  call show('anint(x) x=2147483647.5_8', &
    anint(2147483647.5_8), &
    anint((2147483647.5_8)*one8))
  call show('anint(x) x=-2147483648.5_8', &
    anint(-2147483648.5_8), &
    anint((-2147483648.5_8)*one8))
  call show('nint(x) x=0.0_8', &
    nint(0.0_8), &
    nint((0.0_8)*one8))
  call show('nint(x) x=-0.0_8', &
    nint(-0.0_8), &
    nint((-0.0_8)*one8))
  call show('nint(x) x=tiny(0.0_8)', &
    nint(tiny(0.0_8)), &
    nint((tiny(0.0_8))*one8))
  call show('nint(x) x=-tiny(0.0_8)', &
    nint(-tiny(0.0_8)), &
    nint((-tiny(0.0_8))*one8))
  call show('nint(x) x=4.9406564584124654e-324_8', &
    nint(4.9406564584124654e-324_8), &
    nint((4.9406564584124654e-324_8)*one8))
  call show('nint(x) x=-1.0e-310_8', &
    nint(-1.0e-310_8), &
    nint((-1.0e-310_8)*one8))
  call show('nint(x) x=0.99999999999999989_8', &
    nint(0.99999999999999989_8), &
    nint((0.99999999999999989_8)*one8))
  call show('nint(x) x=0.5_8', &
    nint(0.5_8), &
    nint((0.5_8)*one8))
  call show('nint(x) x=-0.5_8', &
    nint(-0.5_8), &
    nint((-0.5_8)*one8))
  call show('nint(x) x=0.49999999999999994_8', &
    nint(0.49999999999999994_8), &
    nint((0.49999999999999994_8)*one8))
  call show('nint(x) x=-0.49999999999999994_8', &
    nint(-0.49999999999999994_8), &
    nint((-0.49999999999999994_8)*one8))
  call show('nint(x) x=2.5_8', &
    nint(2.5_8), &
    nint((2.5_8)*one8))
  call show('nint(x) x=-2.5_8', &
    nint(-2.5_8), &
    nint((-2.5_8)*one8))
  call show('nint(x) x=-2147483648.5_8', &
    nint(-2147483648.5_8), &
    nint((-2147483648.5_8)*one8))
  call show('int(x) x=0.0_8', &
    int(0.0_8), &
    int((0.0_8)*one8))
  call show('int(x) x=-0.0_8', &
    int(-0.0_8), &
    int((-0.0_8)*one8))
  call show('int(x) x=tiny(0.0_8)', &
    int(tiny(0.0_8)), &
    int((tiny(0.0_8))*one8))
  call show('int(x) x=-tiny(0.0_8)', &
    int(-tiny(0.0_8)), &
    int((-tiny(0.0_8))*one8))
  call show('int(x) x=4.9406564584124654e-324_8', &
    int(4.9406564584124654e-324_8), &
    int((4.9406564584124654e-324_8)*one8))
  call show('int(x) x=-1.0e-310_8', &
    int(-1.0e-310_8), &
    int((-1.0e-310_8)*one8))
  call show('int(x) x=0.99999999999999989_8', &
    int(0.99999999999999989_8), &
    int((0.99999999999999989_8)*one8))
  call show('int(x) x=0.5_8', &
    int(0.5_8), &
    int((0.5_8)*one8))
  call show('int(x) x=-0.5_8', &
    int(-0.5_8), &
    int((-0.5_8)*one8))
  call show('int(x) x=0.49999999999999994_8', &
    int(0.49999999999999994_8), &
    int((0.49999999999999994_8)*one8))
  call show('int(x) x=-0.49999999999999994_8', &
    int(-0.49999999999999994_8), &
    int((-0.49999999999999994_8)*one8))
  call show('int(x) x=2.5_8', &
    int(2.5_8), &
    int((2.5_8)*one8))
  call show('int(x) x=-2.5_8', &
    int(-2.5_8), &
    int((-2.5_8)*one8))
  call show('ceiling(x) x=0.0_8', &
    ceiling(0.0_8), &
    ceiling((0.0_8)*one8))
  call show('ceiling(x) x=-0.0_8', &
    ceiling(-0.0_8), &
    ceiling((-0.0_8)*one8))
  call show('ceiling(x) x=tiny(0.0_8)', &
    ceiling(tiny(0.0_8)), &
    ceiling((tiny(0.0_8))*one8))
  call show('ceiling(x) x=-tiny(0.0_8)', &
    ceiling(-tiny(0.0_8)), &
    ceiling((-tiny(0.0_8))*one8))
  call show('ceiling(x) x=4.9406564584124654e-324_8', &
    ceiling(4.9406564584124654e-324_8), &
    ceiling((4.9406564584124654e-324_8)*one8))
  call show('ceiling(x) x=-1.0e-310_8', &
    ceiling(-1.0e-310_8), &
    ceiling((-1.0e-310_8)*one8))
  call show('ceiling(x) x=0.99999999999999989_8', &
    ceiling(0.99999999999999989_8), &
    ceiling((0.99999999999999989_8)*one8))
  call show('ceiling(x) x=0.5_8', &
    ceiling(0.5_8), &
    ceiling((0.5_8)*one8))
  call show('ceiling(x) x=-0.5_8', &
    ceiling(-0.5_8), &
    ceiling((-0.5_8)*one8))
  call show('ceiling(x) x=0.49999999999999994_8', &
    ceiling(0.49999999999999994_8), &
    ceiling((0.49999999999999994_8)*one8))
  call show('ceiling(x) x=-0.49999999999999994_8', &
    ceiling(-0.49999999999999994_8), &
    ceiling((-0.49999999999999994_8)*one8))
  call show('ceiling(x) x=2.5_8', &
    ceiling(2.5_8), &
    ceiling((2.5_8)*one8))
  call show('ceiling(x) x=-2.5_8', &
    ceiling(-2.5_8), &
    ceiling((-2.5_8)*one8))
  call show('ceiling(x) x=-2147483648.5_8', &
    ceiling(-2147483648.5_8), &
    ceiling((-2147483648.5_8)*one8))
  call show('floor(x) x=0.0_8', &
    floor(0.0_8), &
    floor((0.0_8)*one8))
  call show('floor(x) x=-0.0_8', &
    floor(-0.0_8), &
    floor((-0.0_8)*one8))
  call show('floor(x) x=tiny(0.0_8)', &
    floor(tiny(0.0_8)), &
    floor((tiny(0.0_8))*one8))
  call show('floor(x) x=-tiny(0.0_8)', &
    floor(-tiny(0.0_8)), &
    floor((-tiny(0.0_8))*one8))
  call show('floor(x) x=4.9406564584124654e-324_8', &
    floor(4.9406564584124654e-324_8), &
    floor((4.9406564584124654e-324_8)*one8))
  call show('floor(x) x=-1.0e-310_8', &
    floor(-1.0e-310_8), &
    floor((-1.0e-310_8)*one8))
  call show('floor(x) x=0.99999999999999989_8', &
    floor(0.99999999999999989_8), &
    floor((0.99999999999999989_8)*one8))
  call show('floor(x) x=0.5_8', &
    floor(0.5_8), &
    floor((0.5_8)*one8))
  call show('floor(x) x=-0.5_8', &
    floor(-0.5_8), &
    floor((-0.5_8)*one8))
  call show('floor(x) x=0.49999999999999994_8', &
    floor(0.49999999999999994_8), &
    floor((0.49999999999999994_8)*one8))
  call show('floor(x) x=-0.49999999999999994_8', &
    floor(-0.49999999999999994_8), &
    floor((-0.49999999999999994_8)*one8))
  call show('floor(x) x=2.5_8', &
    floor(2.5_8), &
    floor((2.5_8)*one8))
  call show('floor(x) x=-2.5_8', &
    floor(-2.5_8), &
    floor((-2.5_8)*one8))
  call show('floor(x) x=2147483647.5_8', &
    floor(2147483647.5_8), &
    floor((2147483647.5_8)*one8))
  call show('exponent(x) x=0.0_8', &
    exponent(0.0_8), &
    exponent((0.0_8)*one8))
  call show('exponent(x) x=-0.0_8', &
    exponent(-0.0_8), &
    exponent((-0.0_8)*one8))
  call show('exponent(x) x=tiny(0.0_8)', &
    exponent(tiny(0.0_8)), &
    exponent((tiny(0.0_8))*one8))
  call show('exponent(x) x=-tiny(0.0_8)', &
    exponent(-tiny(0.0_8)), &
    exponent((-tiny(0.0_8))*one8))
  call show('exponent(x) x=huge(0.0_8)', &
    exponent(huge(0.0_8)), &
    exponent((huge(0.0_8))*one8))
  call show('exponent(x) x=-huge(0.0_8)', &
    exponent(-huge(0.0_8)), &
    exponent((-huge(0.0_8))*one8))
  call show('exponent(x) x=4.9406564584124654e-324_8', &
    exponent(4.9406564584124654e-324_8), &
    exponent((4.9406564584124654e-324_8)*one8))
  call show('exponent(x) x=-1.0e-310_8', &
    exponent(-1.0e-310_8), &
    exponent((-1.0e-310_8)*one8))
  call show('exponent(x) x=0.99999999999999989_8', &
    exponent(0.99999999999999989_8), &
    exponent((0.99999999999999989_8)*one8))
  call show('exponent(x) x=0.5_8', &
    exponent(0.5_8), &
    exponent((0.5_8)*one8))
  call show('exponent(x) x=-0.5_8', &
    exponent(-0.5_8), &
    exponent((-0.5_8)*one8))
  call show('exponent(x) x=0.49999999999999994_8', &
    exponent(0.49999999999999994_8), &
    exponent((0.49999999999999994_8)*one8))
  call show('exponent(x) x=-0.49999999999999994_8', &
    exponent(-0.49999999999999994_8), &
    exponent((-0.49999999999999994_8)*one8))
  call show('exponent(x) x=2.5_8', &
    exponent(2.5_8), &
    exponent((2.5_8)*one8))
  call show('exponent(x) x=-2.5_8', &
    exponent(-2.5_8), &
    exponent((-2.5_8)*one8))
  call show('exponent(x) x=2147483647.5_8', &
    exponent(2147483647.5_8), &
    exponent((2147483647.5_8)*one8))
  call show('exponent(x) x=-2147483648.5_8', &
    exponent(-2147483648.5_8), &
    exponent((-2147483648.5_8)*one8))
  call show('fraction(x) x=0.0_8', &
    fraction(0.0_8), &
    fraction((0.0_8)*one8))
  call show('fraction(x) x=-0.0_8', &
    fraction(-0.0_8), &
    fraction((-0.0_8)*one8))
  call show('fraction(x) x=tiny(0.0_8)', &
    fraction(tiny(0.0_8)), &
    fraction((tiny(0.0_8))*one8))
  call show('fraction(x) x=-tiny(0.0_8)', &
    fraction(-tiny(0.0_8)), &
    fraction((-tiny(0.0_8))*one8))
  call show('fraction(x) x=huge(0.0_8)', &
    fraction(huge(0.0_8)), &
    fraction((huge(0.0_8))*one8))
  call show('fraction(x) x=-huge(0.0_8)', &
    fraction(-huge(0.0_8)), &
    fraction((-huge(0.0_8))*one8))
  call show('fraction(x) x=4.9406564584124654e-324_8', &
    fraction(4.9406564584124654e-324_8), &
    fraction((4.9406564584124654e-324_8)*one8))
  call show('fraction(x) x=-1.0e-310_8', &
    fraction(-1.0e-310_8), &
    fraction((-1.0e-310_8)*one8))
  call show('fraction(x) x=0.99999999999999989_8', &
    fraction(0.99999999999999989_8), &
    fraction((0.99999999999999989_8)*one8))
  call show('fraction(x) x=0.5_8', &
    fraction(0.5_8), &
    fraction((0.5_8)*one8))
  call show('fraction(x) x=-0.5_8', &
    fraction(-0.5_8), &
    fraction((-0.5_8)*one8))
  call show('fraction(x) x=0.49999999999999994_8', &
    fraction(0.49999999999999994_8), &
    fraction((0.49999999999999994_8)*one8))
  call show('fraction(x) x=-0.49999999999999994_8', &
    fraction(-0.49999999999999994_8), &
    fraction((-0.49999999999999994_8)*one8))
  call show('fraction(x) x=2.5_8', &
    fraction(2.5_8), &
    fraction((2.5_8)*one8))
  call show('fraction(x) x=-2.5_8', &
    fraction(-2.5_8), &
    fraction((-2.5_8)*one8))
  call show('fraction(x) x=2147483647.5_8', &
    fraction(2147483647.5_8), &
    fraction((2147483647.5_8)*one8))
  call show('fraction(x) x=-2147483648.5_8', &
    fraction(-2147483648.5_8), &
    fraction((-2147483648.5_8)*one8))
  call show('nearest(x,1.0) x=0.0_8', &
    nearest(0.0_8,1.0), &
    nearest((0.0_8)*one8,1.0))
  call show('nearest(x,1.0) x=-0.0_8', &
    nearest(-0.0_8,1.0), &
    nearest((-0.0_8)*one8,1.0))
  call show('nearest(x,1.0) x=tiny(0.0_8)', &
    nearest(tiny(0.0_8),1.0), &
    nearest((tiny(0.0_8))*one8,1.0))
  call show('nearest(x,1.0) x=-tiny(0.0_8)', &
    nearest(-tiny(0.0_8),1.0), &
    nearest((-tiny(0.0_8))*one8,1.0))
  call show('nearest(x,1.0) x=huge(0.0_8)', &
    nearest(huge(0.0_8),1.0), &
    nearest((huge(0.0_8))*one8,1.0))
  call show('nearest(x,1.0) x=-huge(0.0_8)', &
    nearest(-huge(0.0_8),1.0), &
    nearest((-huge(0.0_8))*one8,1.0))
  call show('nearest(x,1.0) x=4.9406564584124654e-324_8', &
    nearest(4.9406564584124654e-324_8,1.0), &
    nearest((4.9406564584124654e-324_8)*one8,1.0))
  call show('nearest(x,1.0) x=-1.0e-310_8', &
    nearest(-1.0e-310_8,1.0), &
    nearest((-1.0e-310_8)*one8,1.0))
  call show('nearest(x,1.0) x=0.99999999999999989_8', &
    nearest(0.99999999999999989_8,1.0), &
    nearest((0.99999999999999989_8)*one8,1.0))
  call show('nearest(x,1.0) x=0.5_8', &
    nearest(0.5_8,1.0), &
    nearest((0.5_8)*one8,1.0))
  call show('nearest(x,1.0) x=-0.5_8', &
    nearest(-0.5_8,1.0), &
    nearest((-0.5_8)*one8,1.0))
  call show('nearest(x,1.0) x=0.49999999999999994_8', &
    nearest(0.49999999999999994_8,1.0), &
    nearest((0.49999999999999994_8)*one8,1.0))
  call show('nearest(x,1.0) x=-0.49999999999999994_8', &
    nearest(-0.49999999999999994_8,1.0), &
    nearest((-0.49999999999999994_8)*one8,1.0))
  call show('nearest(x,1.0) x=2.5_8', &
    nearest(2.5_8,1.0), &
    nearest((2.5_8)*one8,1.0))
  call show('nearest(x,1.0) x=-2.5_8', &
    nearest(-2.5_8,1.0), &
    nearest((-2.5_8)*one8,1.0))
  call show('nearest(x,1.0) x=2147483647.5_8', &
    nearest(2147483647.5_8,1.0), &
    nearest((2147483647.5_8)*one8,1.0))
  call show('nearest(x,1.0) x=-2147483648.5_8', &
    nearest(-2147483648.5_8,1.0), &
    nearest((-2147483648.5_8)*one8,1.0))
  call show('nearest(x,-1.0) x=0.0_8', &
    nearest(0.0_8,-1.0), &
    nearest((0.0_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-0.0_8', &
    nearest(-0.0_8,-1.0), &
    nearest((-0.0_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=tiny(0.0_8)', &
    nearest(tiny(0.0_8),-1.0), &
    nearest((tiny(0.0_8))*one8,-1.0))
  call show('nearest(x,-1.0) x=-tiny(0.0_8)', &
    nearest(-tiny(0.0_8),-1.0), &
    nearest((-tiny(0.0_8))*one8,-1.0))
  call show('nearest(x,-1.0) x=huge(0.0_8)', &
    nearest(huge(0.0_8),-1.0), &
    nearest((huge(0.0_8))*one8,-1.0))
  call show('nearest(x,-1.0) x=-huge(0.0_8)', &
    nearest(-huge(0.0_8),-1.0), &
    nearest((-huge(0.0_8))*one8,-1.0))
  call show('nearest(x,-1.0) x=4.9406564584124654e-324_8', &
    nearest(4.9406564584124654e-324_8,-1.0), &
    nearest((4.9406564584124654e-324_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-1.0e-310_8', &
    nearest(-1.0e-310_8,-1.0), &
    nearest((-1.0e-310_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=0.99999999999999989_8', &
    nearest(0.99999999999999989_8,-1.0), &
    nearest((0.99999999999999989_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=0.5_8', &
    nearest(0.5_8,-1.0), &
    nearest((0.5_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-0.5_8', &
    nearest(-0.5_8,-1.0), &
    nearest((-0.5_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=0.49999999999999994_8', &
    nearest(0.49999999999999994_8,-1.0), &
    nearest((0.49999999999999994_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-0.49999999999999994_8', &
    nearest(-0.49999999999999994_8,-1.0), &
    nearest((-0.49999999999999994_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=2.5_8', &
    nearest(2.5_8,-1.0), &
    nearest((2.5_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-2.5_8', &
    nearest(-2.5_8,-1.0), &
    nearest((-2.5_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=2147483647.5_8', &
    nearest(2147483647.5_8,-1.0), &
    nearest((2147483647.5_8)*one8,-1.0))
  call show('nearest(x,-1.0) x=-2147483648.5_8', &
    nearest(-2147483648.5_8,-1.0), &
    nearest((-2147483648.5_8)*one8,-1.0))
  call show('spacing(x) x=0.0_8', &
    spacing(0.0_8), &
    spacing((0.0_8)*one8))
  call show('spacing(x) x=-0.0_8', &
    spacing(-0.0_8), &
    spacing((-0.0_8)*one8))
  call show('spacing(x) x=tiny(0.0_8)', &
    spacing(tiny(0.0_8)), &
    spacing((tiny(0.0_8))*one8))
  call show('spacing(x) x=-tiny(0.0_8)', &
    spacing(-tiny(0.0_8)), &
    spacing((-tiny(0.0_8))*one8))
  call show('spacing(x) x=huge(0.0_8)', &
    spacing(huge(0.0_8)), &
    spacing((huge(0.0_8))*one8))
  call show('spacing(x) x=-huge(0.0_8)', &
    spacing(-huge(0.0_8)), &
    spacing((-huge(0.0_8))*one8))
  call show('spacing(x) x=4.9406564584124654e-324_8', &
    spacing(4.9406564584124654e-324_8), &
    spacing((4.9406564584124654e-324_8)*one8))
  call show('spacing(x) x=-1.0e-310_8', &
    spacing(-1.0e-310_8), &
    spacing((-1.0e-310_8)*one8))
  call show('spacing(x) x=0.99999999999999989_8', &
    spacing(0.99999999999999989_8), &
    spacing((0.99999999999999989_8)*one8))
  call show('spacing(x) x=0.5_8', &
    spacing(0.5_8), &
    spacing((0.5_8)*one8))
  call show('spacing(x) x=-0.5_8', &
    spacing(-0.5_8), &
    spacing((-0.5_8)*one8))
  call show('spacing(x) x=0.49999999999999994_8', &
    spacing(0.49999999999999994_8), &
    spacing((0.49999999999999994_8)*one8))
  call show('spacing(x) x=-0.49999999999999994_8', &
    spacing(-0.49999999999999994_8), &
    spacing((-0.49999999999999994_8)*one8))
  call show('spacing(x) x=2.5_8', &
    spacing(2.5_8), &
    spacing((2.5_8)*one8))
  call show('spacing(x) x=-2.5_8', &
    spacing(-2.5_8), &
    spacing((-2.5_8)*one8))
  call show('spacing(x) x=2147483647.5_8', &
    spacing(2147483647.5_8), &
    spacing((2147483647.5_8)*one8))
  call show('spacing(x) x=-2147483648.5_8', &
    spacing(-2147483648.5_8), &
    spacing((-2147483648.5_8)*one8))
  call show('rrspacing(x) x=0.0_8', &
    rrspacing(0.0_8), &
    rrspacing((0.0_8)*one8))
  call show('rrspacing(x) x=-0.0_8', &
    rrspacing(-0.0_8), &
    rrspacing((-0.0_8)*one8))
  call show('rrspacing(x) x=tiny(0.0_8)', &
    rrspacing(tiny(0.0_8)), &
    rrspacing((tiny(0.0_8))*one8))
  call show('rrspacing(x) x=-tiny(0.0_8)', &
    rrspacing(-tiny(0.0_8)), &
    rrspacing((-tiny(0.0_8))*one8))
  call show('rrspacing(x) x=huge(0.0_8)', &
    rrspacing(huge(0.0_8)), &
    rrspacing((huge(0.0_8))*one8))
  call show('rrspacing(x) x=-huge(0.0_8)', &
    rrspacing(-huge(0.0_8)), &
    rrspacing((-huge(0.0_8))*one8))
  call show('rrspacing(x) x=4.9406564584124654e-324_8', &
    rrspacing(4.9406564584124654e-324_8), &
    rrspacing((4.9406564584124654e-324_8)*one8))
  call show('rrspacing(x) x=-1.0e-310_8', &
    rrspacing(-1.0e-310_8), &
    rrspacing((-1.0e-310_8)*one8))
  call show('rrspacing(x) x=0.99999999999999989_8', &
    rrspacing(0.99999999999999989_8), &
    rrspacing((0.99999999999999989_8)*one8))
  call show('rrspacing(x) x=0.5_8', &
    rrspacing(0.5_8), &
    rrspacing((0.5_8)*one8))
  call show('rrspacing(x) x=-0.5_8', &
    rrspacing(-0.5_8), &
    rrspacing((-0.5_8)*one8))
  call show('rrspacing(x) x=0.49999999999999994_8', &
    rrspacing(0.49999999999999994_8), &
    rrspacing((0.49999999999999994_8)*one8))
  call show('rrspacing(x) x=-0.49999999999999994_8', &
    rrspacing(-0.49999999999999994_8), &
    rrspacing((-0.49999999999999994_8)*one8))
  call show('rrspacing(x) x=2.5_8', &
    rrspacing(2.5_8), &
    rrspacing((2.5_8)*one8))
  call show('rrspacing(x) x=-2.5_8', &
    rrspacing(-2.5_8), &
    rrspacing((-2.5_8)*one8))
  call show('rrspacing(x) x=2147483647.5_8', &
    rrspacing(2147483647.5_8), &
    rrspacing((2147483647.5_8)*one8))
  call show('rrspacing(x) x=-2147483648.5_8', &
    rrspacing(-2147483648.5_8), &
    rrspacing((-2147483648.5_8)*one8))
  call show('set_exponent(x,3) x=0.0_8', &
    set_exponent(0.0_8,3), &
    set_exponent((0.0_8)*one8,3))
  call show('set_exponent(x,3) x=-0.0_8', &
    set_exponent(-0.0_8,3), &
    set_exponent((-0.0_8)*one8,3))
  call show('set_exponent(x,3) x=tiny(0.0_8)', &
    set_exponent(tiny(0.0_8),3), &
    set_exponent((tiny(0.0_8))*one8,3))
  call show('set_exponent(x,3) x=-tiny(0.0_8)', &
    set_exponent(-tiny(0.0_8),3), &
    set_exponent((-tiny(0.0_8))*one8,3))
  call show('set_exponent(x,3) x=huge(0.0_8)', &
    set_exponent(huge(0.0_8),3), &
    set_exponent((huge(0.0_8))*one8,3))
  call show('set_exponent(x,3) x=-huge(0.0_8)', &
    set_exponent(-huge(0.0_8),3), &
    set_exponent((-huge(0.0_8))*one8,3))
  call show('set_exponent(x,3) x=4.9406564584124654e-324_8', &
    set_exponent(4.9406564584124654e-324_8,3), &
    set_exponent((4.9406564584124654e-324_8)*one8,3))
  call show('set_exponent(x,3) x=-1.0e-310_8', &
    set_exponent(-1.0e-310_8,3), &
    set_exponent((-1.0e-310_8)*one8,3))
  call show('set_exponent(x,3) x=0.99999999999999989_8', &
    set_exponent(0.99999999999999989_8,3), &
    set_exponent((0.99999999999999989_8)*one8,3))
  call show('set_exponent(x,3) x=0.5_8', &
    set_exponent(0.5_8,3), &
    set_exponent((0.5_8)*one8,3))
  call show('set_exponent(x,3) x=-0.5_8', &
    set_exponent(-0.5_8,3), &
    set_exponent((-0.5_8)*one8,3))
  call show('set_exponent(x,3) x=0.49999999999999994_8', &
    set_exponent(0.49999999999999994_8,3), &
    set_exponent((0.49999999999999994_8)*one8,3))
  call show('set_exponent(x,3) x=-0.49999999999999994_8', &
    set_exponent(-0.49999999999999994_8,3), &
    set_exponent((-0.49999999999999994_8)*one8,3))
  call show('set_exponent(x,3) x=2.5_8', &
    set_exponent(2.5_8,3), &
    set_exponent((2.5_8)*one8,3))
  call show('set_exponent(x,3) x=-2.5_8', &
    set_exponent(-2.5_8,3), &
    set_exponent((-2.5_8)*one8,3))
  call show('set_exponent(x,3) x=2147483647.5_8', &
    set_exponent(2147483647.5_8,3), &
    set_exponent((2147483647.5_8)*one8,3))
  call show('set_exponent(x,3) x=-2147483648.5_8', &
    set_exponent(-2147483648.5_8,3), &
    set_exponent((-2147483648.5_8)*one8,3))
  call show('scale(x,3) x=0.0_8', &
    scale(0.0_8,3), &
    scale((0.0_8)*one8,3))
  call show('scale(x,3) x=-0.0_8', &
    scale(-0.0_8,3), &
    scale((-0.0_8)*one8,3))
  call show('scale(x,3) x=tiny(0.0_8)', &
    scale(tiny(0.0_8),3), &
    scale((tiny(0.0_8))*one8,3))
  call show('scale(x,3) x=-tiny(0.0_8)', &
    scale(-tiny(0.0_8),3), &
    scale((-tiny(0.0_8))*one8,3))
  call show('scale(x,3) x=4.9406564584124654e-324_8', &
    scale(4.9406564584124654e-324_8,3), &
    scale((4.9406564584124654e-324_8)*one8,3))
  call show('scale(x,3) x=-1.0e-310_8', &
    scale(-1.0e-310_8,3), &
    scale((-1.0e-310_8)*one8,3))
  call show('scale(x,3) x=0.99999999999999989_8', &
    scale(0.99999999999999989_8,3), &
    scale((0.99999999999999989_8)*one8,3))
  call show('scale(x,3) x=0.5_8', &
    scale(0.5_8,3), &
    scale((0.5_8)*one8,3))
  call show('scale(x,3) x=-0.5_8', &
    scale(-0.5_8,3), &
    scale((-0.5_8)*one8,3))
  call show('scale(x,3) x=0.49999999999999994_8', &
    scale(0.49999999999999994_8,3), &
    scale((0.49999999999999994_8)*one8,3))
  call show('scale(x,3) x=-0.49999999999999994_8', &
    scale(-0.49999999999999994_8,3), &
    scale((-0.49999999999999994_8)*one8,3))
  call show('scale(x,3) x=2.5_8', &
    scale(2.5_8,3), &
    scale((2.5_8)*one8,3))
  call show('scale(x,3) x=-2.5_8', &
    scale(-2.5_8,3), &
    scale((-2.5_8)*one8,3))
  call show('scale(x,3) x=2147483647.5_8', &
    scale(2147483647.5_8,3), &
    scale((2147483647.5_8)*one8,3))
  call show('scale(x,3) x=-2147483648.5_8', &
    scale(-2147483648.5_8,3), &
    scale((-2147483648.5_8)*one8,3))
  call show('scale(x,-3) x=0.0_8', &
    scale(0.0_8,-3), &
    scale((0.0_8)*one8,-3))
  call show('scale(x,-3) x=-0.0_8', &
    scale(-0.0_8,-3), &
    scale((-0.0_8)*one8,-3))
  call show('scale(x,-3) x=tiny(0.0_8)', &
    scale(tiny(0.0_8),-3), &
    scale((tiny(0.0_8))*one8,-3))
  call show('scale(x,-3) x=-tiny(0.0_8)', &
    scale(-tiny(0.0_8),-3), &
    scale((-tiny(0.0_8))*one8,-3))
  call show('scale(x,-3) x=huge(0.0_8)', &
    scale(huge(0.0_8),-3), &
    scale((huge(0.0_8))*one8,-3))
  call show('scale(x,-3) x=-huge(0.0_8)', &
    scale(-huge(0.0_8),-3), &
    scale((-huge(0.0_8))*one8,-3))
  call show('scale(x,-3) x=4.9406564584124654e-324_8', &
    scale(4.9406564584124654e-324_8,-3), &
    scale((4.9406564584124654e-324_8)*one8,-3))
  call show('scale(x,-3) x=-1.0e-310_8', &
    scale(-1.0e-310_8,-3), &
    scale((-1.0e-310_8)*one8,-3))
  call show('scale(x,-3) x=0.99999999999999989_8', &
    scale(0.99999999999999989_8,-3), &
    scale((0.99999999999999989_8)*one8,-3))
  call show('scale(x,-3) x=0.5_8', &
    scale(0.5_8,-3), &
    scale((0.5_8)*one8,-3))
  call show('scale(x,-3) x=-0.5_8', &
    scale(-0.5_8,-3), &
    scale((-0.5_8)*one8,-3))
  call show('scale(x,-3) x=0.49999999999999994_8', &
    scale(0.49999999999999994_8,-3), &
    scale((0.49999999999999994_8)*one8,-3))
  call show('scale(x,-3) x=-0.49999999999999994_8', &
    scale(-0.49999999999999994_8,-3), &
    scale((-0.49999999999999994_8)*one8,-3))
  call show('scale(x,-3) x=2.5_8', &
    scale(2.5_8,-3), &
    scale((2.5_8)*one8,-3))
  call show('scale(x,-3) x=-2.5_8', &
    scale(-2.5_8,-3), &
    scale((-2.5_8)*one8,-3))
  call show('scale(x,-3) x=2147483647.5_8', &
    scale(2147483647.5_8,-3), &
    scale((2147483647.5_8)*one8,-3))
  call show('scale(x,-3) x=-2147483648.5_8', &
    scale(-2147483648.5_8,-3), &
    scale((-2147483648.5_8)*one8,-3))
  call show('aint(x) x=0.0_16', &
    aint(0.0_16), &
    aint((0.0_16)*one16))
  call show('aint(x) x=-0.0_16', &
    aint(-0.0_16), &
    aint((-0.0_16)*one16))
  call show('aint(x) x=tiny(0.0_16)', &
    aint(tiny(0.0_16)), &
    aint((tiny(0.0_16))*one16))
  call show('aint(x) x=-tiny(0.0_16)', &
    aint(-tiny(0.0_16)), &
    aint((-tiny(0.0_16))*one16))
  call show('aint(x) x=huge(0.0_16)', &
    aint(huge(0.0_16)), &
    aint((huge(0.0_16))*one16))
  call show('aint(x) x=-huge(0.0_16)', &
    aint(-huge(0.0_16)), &
    aint((-huge(0.0_16))*one16))
  call show('aint(x) x=(tiny(0.0_16)/1024.0_16)', &
    aint((tiny(0.0_16)/1024.0_16)), &
    aint(((tiny(0.0_16)/1024.0_16))*one16))
  call show('aint(x) x=(1.0_16-epsilon(0.0_16))', &
    aint((1.0_16-epsilon(0.0_16))), &
    aint(((1.0_16-epsilon(0.0_16)))*one16))
  call show('aint(x) x=0.5_16', &
    aint(0.5_16), &
    aint((0.5_16)*one16))
  call show('aint(x) x=-0.5_16', &
    aint(-0.5_16), &
    aint((-0.5_16)*one16))
  call show('aint(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    aint((0.5_16-epsilon(0.0_16)/2)), &
    aint(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('aint(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    aint((-0.5_16+epsilon(0.0_16)/2)), &
    aint(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('aint(x) x=2.5_16', &
    aint(2.5_16), &
    aint((2.5_16)*one16))
  call show('aint(x) x=-2.5_16', &
    aint(-2.5_16), &
    aint((-2.5_16)*one16))
  call show('aint(x) x=2147483647.5_16', &
    aint(2147483647.5_16), &
    aint((2147483647.5_16)*one16))
  call show('aint(x) x=-2147483648.5_16', &
    aint(-2147483648.5_16), &
    aint((-2147483648.5_16)*one16))
  call show('anint(x) x=0.0_16', &
    anint(0.0_16), &
    anint((0.0_16)*one16))
  call show('anint(x) x=-0.0_16', &
    anint(-0.0_16), &
    anint((-0.0_16)*one16))
  call show('anint(x) x=tiny(0.0_16)', &
    anint(tiny(0.0_16)), &
    anint((tiny(0.0_16))*one16))
  call show('anint(x) x=-tiny(0.0_16)', &
    anint(-tiny(0.0_16)), &
    anint((-tiny(0.0_16))*one16))
  call show('anint(x) x=huge(0.0_16)', &
    anint(huge(0.0_16)), &
    anint((huge(0.0_16))*one16))
  call show('anint(x) x=-huge(0.0_16)', &
    anint(-huge(0.0_16)), &
    anint((-huge(0.0_16))*one16))
  call show('anint(x) x=(tiny(0.0_16)/1024.0_16)', &
    anint((tiny(0.0_16)/1024.0_16)), &
    anint(((tiny(0.0_16)/1024.0_16))*one16))
  call show('anint(x) x=(1.0_16-epsilon(0.0_16))', &
    anint((1.0_16-epsilon(0.0_16))), &
    anint(((1.0_16-epsilon(0.0_16)))*one16))
  call show('anint(x) x=0.5_16', &
    anint(0.5_16), &
    anint((0.5_16)*one16))
  call show('anint(x) x=-0.5_16', &
    anint(-0.5_16), &
    anint((-0.5_16)*one16))
  call show('anint(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    anint((0.5_16-epsilon(0.0_16)/2)), &
    anint(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('anint(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    anint((-0.5_16+epsilon(0.0_16)/2)), &
    anint(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('anint(x) x=2.5_16', &
    anint(2.5_16), &
    anint((2.5_16)*one16))
  call show('anint(x) x=-2.5_16', &
    anint(-2.5_16), &
    anint((-2.5_16)*one16))
  call show('anint(x) x=2147483647.5_16', &
    anint(2147483647.5_16), &
    anint((2147483647.5_16)*one16))
  call show('anint(x) x=-2147483648.5_16', &
    anint(-2147483648.5_16), &
    anint((-2147483648.5_16)*one16))
  call show('nint(x) x=0.0_16', &
    nint(0.0_16), &
    nint((0.0_16)*one16))
  call show('nint(x) x=-0.0_16', &
    nint(-0.0_16), &
    nint((-0.0_16)*one16))
  call show('nint(x) x=tiny(0.0_16)', &
    nint(tiny(0.0_16)), &
    nint((tiny(0.0_16))*one16))
  call show('nint(x) x=-tiny(0.0_16)', &
    nint(-tiny(0.0_16)), &
    nint((-tiny(0.0_16))*one16))
  call show('nint(x) x=(tiny(0.0_16)/1024.0_16)', &
    nint((tiny(0.0_16)/1024.0_16)), &
    nint(((tiny(0.0_16)/1024.0_16))*one16))
  call show('nint(x) x=(1.0_16-epsilon(0.0_16))', &
    nint((1.0_16-epsilon(0.0_16))), &
    nint(((1.0_16-epsilon(0.0_16)))*one16))
  call show('nint(x) x=0.5_16', &
    nint(0.5_16), &
    nint((0.5_16)*one16))
  call show('nint(x) x=-0.5_16', &
    nint(-0.5_16), &
    nint((-0.5_16)*one16))
  call show('nint(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    nint((0.5_16-epsilon(0.0_16)/2)), &
    nint(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('nint(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    nint((-0.5_16+epsilon(0.0_16)/2)), &
    nint(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('nint(x) x=2.5_16', &
    nint(2.5_16), &
    nint((2.5_16)*one16))
  call show('nint(x) x=-2.5_16', &
    nint(-2.5_16), &
    nint((-2.5_16)*one16))
  call show('nint(x) x=-2147483648.5_16', &
    nint(-2147483648.5_16), &
    nint((-2147483648.5_16)*one16))
  call show('int(x) x=0.0_16', &
    int(0.0_16), &
    int((0.0_16)*one16))
  call show('int(x) x=-0.0_16', &
    int(-0.0_16), &
    int((-0.0_16)*one16))
  call show('int(x) x=tiny(0.0_16)', &
    int(tiny(0.0_16)), &
    int((tiny(0.0_16))*one16))
  call show('int(x) x=-tiny(0.0_16)', &
    int(-tiny(0.0_16)), &
    int((-tiny(0.0_16))*one16))
  call show('int(x) x=(tiny(0.0_16)/1024.0_16)', &
    int((tiny(0.0_16)/1024.0_16)), &
    int(((tiny(0.0_16)/1024.0_16))*one16))
  call show('int(x) x=(1.0_16-epsilon(0.0_16))', &
    int((1.0_16-epsilon(0.0_16))), &
    int(((1.0_16-epsilon(0.0_16)))*one16))
  call show('int(x) x=0.5_16', &
    int(0.5_16), &
    int((0.5_16)*one16))
  call show('int(x) x=-0.5_16', &
    int(-0.5_16), &
    int((-0.5_16)*one16))
  call show('int(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    int((0.5_16-epsilon(0.0_16)/2)), &
    int(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('int(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    int((-0.5_16+epsilon(0.0_16)/2)), &
    int(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('int(x) x=2.5_16', &
    int(2.5_16), &
    int((2.5_16)*one16))
  call show('int(x) x=-2.5_16', &
    int(-2.5_16), &
    int((-2.5_16)*one16))
  call show('ceiling(x) x=0.0_16', &
    ceiling(0.0_16), &
    ceiling((0.0_16)*one16))
  call show('ceiling(x) x=-0.0_16', &
    ceiling(-0.0_16), &
    ceiling((-0.0_16)*one16))
  call show('ceiling(x) x=tiny(0.0_16)', &
    ceiling(tiny(0.0_16)), &
    ceiling((tiny(0.0_16))*one16))
  call show('ceiling(x) x=-tiny(0.0_16)', &
    ceiling(-tiny(0.0_16)), &
    ceiling((-tiny(0.0_16))*one16))
  call show('ceiling(x) x=(tiny(0.0_16)/1024.0_16)', &
    ceiling((tiny(0.0_16)/1024.0_16)), &
    ceiling(((tiny(0.0_16)/1024.0_16))*one16))
  call show('ceiling(x) x=(1.0_16-epsilon(0.0_16))', &
    ceiling((1.0_16-epsilon(0.0_16))), &
    ceiling(((1.0_16-epsilon(0.0_16)))*one16))
  call show('ceiling(x) x=0.5_16', &
    ceiling(0.5_16), &
    ceiling((0.5_16)*one16))
  call show('ceiling(x) x=-0.5_16', &
    ceiling(-0.5_16), &
    ceiling((-0.5_16)*one16))
  call show('ceiling(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    ceiling((0.5_16-epsilon(0.0_16)/2)), &
    ceiling(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('ceiling(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    ceiling((-0.5_16+epsilon(0.0_16)/2)), &
    ceiling(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('ceiling(x) x=2.5_16', &
    ceiling(2.5_16), &
    ceiling((2.5_16)*one16))
  call show('ceiling(x) x=-2.5_16', &
    ceiling(-2.5_16), &
    ceiling((-2.5_16)*one16))
  call show('ceiling(x) x=-2147483648.5_16', &
    ceiling(-2147483648.5_16), &
    ceiling((-2147483648.5_16)*one16))
  call show('floor(x) x=0.0_16', &
    floor(0.0_16), &
    floor((0.0_16)*one16))
  call show('floor(x) x=-0.0_16', &
    floor(-0.0_16), &
    floor((-0.0_16)*one16))
  call show('floor(x) x=tiny(0.0_16)', &
    floor(tiny(0.0_16)), &
    floor((tiny(0.0_16))*one16))
  call show('floor(x) x=-tiny(0.0_16)', &
    floor(-tiny(0.0_16)), &
    floor((-tiny(0.0_16))*one16))
  call show('floor(x) x=(tiny(0.0_16)/1024.0_16)', &
    floor((tiny(0.0_16)/1024.0_16)), &
    floor(((tiny(0.0_16)/1024.0_16))*one16))
  call show('floor(x) x=(1.0_16-epsilon(0.0_16))', &
    floor((1.0_16-epsilon(0.0_16))), &
    floor(((1.0_16-epsilon(0.0_16)))*one16))
  call show('floor(x) x=0.5_16', &
    floor(0.5_16), &
    floor((0.5_16)*one16))
  call show('floor(x) x=-0.5_16', &
    floor(-0.5_16), &
    floor((-0.5_16)*one16))
  call show('floor(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    floor((0.5_16-epsilon(0.0_16)/2)), &
    floor(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('floor(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    floor((-0.5_16+epsilon(0.0_16)/2)), &
    floor(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('floor(x) x=2.5_16', &
    floor(2.5_16), &
    floor((2.5_16)*one16))
  call show('floor(x) x=-2.5_16', &
    floor(-2.5_16), &
    floor((-2.5_16)*one16))
  call show('floor(x) x=2147483647.5_16', &
    floor(2147483647.5_16), &
    floor((2147483647.5_16)*one16))
  call show('exponent(x) x=0.0_16', &
    exponent(0.0_16), &
    exponent((0.0_16)*one16))
  call show('exponent(x) x=-0.0_16', &
    exponent(-0.0_16), &
    exponent((-0.0_16)*one16))
  call show('exponent(x) x=tiny(0.0_16)', &
    exponent(tiny(0.0_16)), &
    exponent((tiny(0.0_16))*one16))
  call show('exponent(x) x=-tiny(0.0_16)', &
    exponent(-tiny(0.0_16)), &
    exponent((-tiny(0.0_16))*one16))
  call show('exponent(x) x=huge(0.0_16)', &
    exponent(huge(0.0_16)), &
    exponent((huge(0.0_16))*one16))
  call show('exponent(x) x=-huge(0.0_16)', &
    exponent(-huge(0.0_16)), &
    exponent((-huge(0.0_16))*one16))
  call show('exponent(x) x=(tiny(0.0_16)/1024.0_16)', &
    exponent((tiny(0.0_16)/1024.0_16)), &
    exponent(((tiny(0.0_16)/1024.0_16))*one16))
  call show('exponent(x) x=(1.0_16-epsilon(0.0_16))', &
    exponent((1.0_16-epsilon(0.0_16))), &
    exponent(((1.0_16-epsilon(0.0_16)))*one16))
  call show('exponent(x) x=0.5_16', &
    exponent(0.5_16), &
    exponent((0.5_16)*one16))
  call show('exponent(x) x=-0.5_16', &
    exponent(-0.5_16), &
    exponent((-0.5_16)*one16))
  call show('exponent(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    exponent((0.5_16-epsilon(0.0_16)/2)), &
    exponent(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('exponent(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    exponent((-0.5_16+epsilon(0.0_16)/2)), &
    exponent(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('exponent(x) x=2.5_16', &
    exponent(2.5_16), &
    exponent((2.5_16)*one16))
  call show('exponent(x) x=-2.5_16', &
    exponent(-2.5_16), &
    exponent((-2.5_16)*one16))
  call show('exponent(x) x=2147483647.5_16', &
    exponent(2147483647.5_16), &
    exponent((2147483647.5_16)*one16))
  call show('exponent(x) x=-2147483648.5_16', &
    exponent(-2147483648.5_16), &
    exponent((-2147483648.5_16)*one16))
  call show('fraction(x) x=0.0_16', &
    fraction(0.0_16), &
    fraction((0.0_16)*one16))
  call show('fraction(x) x=-0.0_16', &
    fraction(-0.0_16), &
    fraction((-0.0_16)*one16))
  call show('fraction(x) x=tiny(0.0_16)', &
    fraction(tiny(0.0_16)), &
    fraction((tiny(0.0_16))*one16))
  call show('fraction(x) x=-tiny(0.0_16)', &
    fraction(-tiny(0.0_16)), &
    fraction((-tiny(0.0_16))*one16))
  call show('fraction(x) x=huge(0.0_16)', &
    fraction(huge(0.0_16)), &
    fraction((huge(0.0_16))*one16))
  call show('fraction(x) x=-huge(0.0_16)', &
    fraction(-huge(0.0_16)), &
    fraction((-huge(0.0_16))*one16))
  call show('fraction(x) x=(tiny(0.0_16)/1024.0_16)', &
    fraction((tiny(0.0_16)/1024.0_16)), &
    fraction(((tiny(0.0_16)/1024.0_16))*one16))
  call show('fraction(x) x=(1.0_16-epsilon(0.0_16))', &
    fraction((1.0_16-epsilon(0.0_16))), &
    fraction(((1.0_16-epsilon(0.0_16)))*one16))
  call show('fraction(x) x=0.5_16', &
    fraction(0.5_16), &
    fraction((0.5_16)*one16))
  call show('fraction(x) x=-0.5_16', &
    fraction(-0.5_16), &
    fraction((-0.5_16)*one16))
  call show('fraction(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    fraction((0.5_16-epsilon(0.0_16)/2)), &
    fraction(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('fraction(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    fraction((-0.5_16+epsilon(0.0_16)/2)), &
    fraction(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('fraction(x) x=2.5_16', &
    fraction(2.5_16), &
    fraction((2.5_16)*one16))
  call show('fraction(x) x=-2.5_16', &
    fraction(-2.5_16), &
    fraction((-2.5_16)*one16))
  call show('fraction(x) x=2147483647.5_16', &
    fraction(2147483647.5_16), &
    fraction((2147483647.5_16)*one16))
  call show('fraction(x) x=-2147483648.5_16', &
    fraction(-2147483648.5_16), &
    fraction((-2147483648.5_16)*one16))
  call show('nearest(x,1.0) x=0.0_16', &
    nearest(0.0_16,1.0), &
    nearest((0.0_16)*one16,1.0))
  call show('nearest(x,1.0) x=-0.0_16', &
    nearest(-0.0_16,1.0), &
    nearest((-0.0_16)*one16,1.0))
  call show('nearest(x,1.0) x=tiny(0.0_16)', &
    nearest(tiny(0.0_16),1.0), &
    nearest((tiny(0.0_16))*one16,1.0))
  call show('nearest(x,1.0) x=-tiny(0.0_16)', &
    nearest(-tiny(0.0_16),1.0), &
    nearest((-tiny(0.0_16))*one16,1.0))
  call show('nearest(x,1.0) x=-huge(0.0_16)', &
    nearest(-huge(0.0_16),1.0), &
    nearest((-huge(0.0_16))*one16,1.0))
  call show('nearest(x,1.0) x=(tiny(0.0_16)/1024.0_16)', &
    nearest((tiny(0.0_16)/1024.0_16),1.0), &
    nearest(((tiny(0.0_16)/1024.0_16))*one16,1.0))
  call show('nearest(x,1.0) x=(1.0_16-epsilon(0.0_16))', &
    nearest((1.0_16-epsilon(0.0_16)),1.0), &
    nearest(((1.0_16-epsilon(0.0_16)))*one16,1.0))
  call show('nearest(x,1.0) x=0.5_16', &
    nearest(0.5_16,1.0), &
    nearest((0.5_16)*one16,1.0))
  call show('nearest(x,1.0) x=-0.5_16', &
    nearest(-0.5_16,1.0), &
    nearest((-0.5_16)*one16,1.0))
  call show('nearest(x,1.0) x=(0.5_16-epsilon(0.0_16)/2)', &
    nearest((0.5_16-epsilon(0.0_16)/2),1.0), &
    nearest(((0.5_16-epsilon(0.0_16)/2))*one16,1.0))
  call show('nearest(x,1.0) x=(-0.5_16+epsilon(0.0_16)/2)', &
    nearest((-0.5_16+epsilon(0.0_16)/2),1.0), &
    nearest(((-0.5_16+epsilon(0.0_16)/2))*one16,1.0))
  call show('nearest(x,1.0) x=2.5_16', &
    nearest(2.5_16,1.0), &
    nearest((2.5_16)*one16,1.0))
  call show('nearest(x,1.0) x=-2.5_16', &
    nearest(-2.5_16,1.0), &
    nearest((-2.5_16)*one16,1.0))
  call show('nearest(x,1.0) x=2147483647.5_16', &
    nearest(2147483647.5_16,1.0), &
    nearest((2147483647.5_16)*one16,1.0))
  call show('nearest(x,1.0) x=-2147483648.5_16', &
    nearest(-2147483648.5_16,1.0), &
    nearest((-2147483648.5_16)*one16,1.0))
  call show('nearest(x,-1.0) x=0.0_16', &
    nearest(0.0_16,-1.0), &
    nearest((0.0_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=-0.0_16', &
    nearest(-0.0_16,-1.0), &
    nearest((-0.0_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=tiny(0.0_16)', &
    nearest(tiny(0.0_16),-1.0), &
    nearest((tiny(0.0_16))*one16,-1.0))
  call show('nearest(x,-1.0) x=-tiny(0.0_16)', &
    nearest(-tiny(0.0_16),-1.0), &
    nearest((-tiny(0.0_16))*one16,-1.0))
  call show('nearest(x,-1.0) x=huge(0.0_16)', &
    nearest(huge(0.0_16),-1.0), &
    nearest((huge(0.0_16))*one16,-1.0))
  call show('nearest(x,-1.0) x=(tiny(0.0_16)/1024.0_16)', &
    nearest((tiny(0.0_16)/1024.0_16),-1.0), &
    nearest(((tiny(0.0_16)/1024.0_16))*one16,-1.0))
  call show('nearest(x,-1.0) x=(1.0_16-epsilon(0.0_16))', &
    nearest((1.0_16-epsilon(0.0_16)),-1.0), &
    nearest(((1.0_16-epsilon(0.0_16)))*one16,-1.0))
  call show('nearest(x,-1.0) x=0.5_16', &
    nearest(0.5_16,-1.0), &
    nearest((0.5_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=-0.5_16', &
    nearest(-0.5_16,-1.0), &
    nearest((-0.5_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=(0.5_16-epsilon(0.0_16)/2)', &
    nearest((0.5_16-epsilon(0.0_16)/2),-1.0), &
    nearest(((0.5_16-epsilon(0.0_16)/2))*one16,-1.0))
  call show('nearest(x,-1.0) x=(-0.5_16+epsilon(0.0_16)/2)', &
    nearest((-0.5_16+epsilon(0.0_16)/2),-1.0), &
    nearest(((-0.5_16+epsilon(0.0_16)/2))*one16,-1.0))
  call show('nearest(x,-1.0) x=2.5_16', &
    nearest(2.5_16,-1.0), &
    nearest((2.5_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=-2.5_16', &
    nearest(-2.5_16,-1.0), &
    nearest((-2.5_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=2147483647.5_16', &
    nearest(2147483647.5_16,-1.0), &
    nearest((2147483647.5_16)*one16,-1.0))
  call show('nearest(x,-1.0) x=-2147483648.5_16', &
    nearest(-2147483648.5_16,-1.0), &
    nearest((-2147483648.5_16)*one16,-1.0))
  call show('spacing(x) x=0.0_16', &
    spacing(0.0_16), &
    spacing((0.0_16)*one16))
  call show('spacing(x) x=-0.0_16', &
    spacing(-0.0_16), &
    spacing((-0.0_16)*one16))
  call show('spacing(x) x=tiny(0.0_16)', &
    spacing(tiny(0.0_16)), &
    spacing((tiny(0.0_16))*one16))
  call show('spacing(x) x=-tiny(0.0_16)', &
    spacing(-tiny(0.0_16)), &
    spacing((-tiny(0.0_16))*one16))
  call show('spacing(x) x=huge(0.0_16)', &
    spacing(huge(0.0_16)), &
    spacing((huge(0.0_16))*one16))
  call show('spacing(x) x=-huge(0.0_16)', &
    spacing(-huge(0.0_16)), &
    spacing((-huge(0.0_16))*one16))
  call show('spacing(x) x=(tiny(0.0_16)/1024.0_16)', &
    spacing((tiny(0.0_16)/1024.0_16)), &
    spacing(((tiny(0.0_16)/1024.0_16))*one16))
  call show('spacing(x) x=(1.0_16-epsilon(0.0_16))', &
    spacing((1.0_16-epsilon(0.0_16))), &
    spacing(((1.0_16-epsilon(0.0_16)))*one16))
  call show('spacing(x) x=0.5_16', &
    spacing(0.5_16), &
    spacing((0.5_16)*one16))
  call show('spacing(x) x=-0.5_16', &
    spacing(-0.5_16), &
    spacing((-0.5_16)*one16))
  call show('spacing(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    spacing((0.5_16-epsilon(0.0_16)/2)), &
    spacing(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('spacing(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    spacing((-0.5_16+epsilon(0.0_16)/2)), &
    spacing(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('spacing(x) x=2.5_16', &
    spacing(2.5_16), &
    spacing((2.5_16)*one16))
  call show('spacing(x) x=-2.5_16', &
    spacing(-2.5_16), &
    spacing((-2.5_16)*one16))
  call show('spacing(x) x=2147483647.5_16', &
    spacing(2147483647.5_16), &
    spacing((2147483647.5_16)*one16))
  call show('spacing(x) x=-2147483648.5_16', &
    spacing(-2147483648.5_16), &
    spacing((-2147483648.5_16)*one16))
  call show('rrspacing(x) x=0.0_16', &
    rrspacing(0.0_16), &
    rrspacing((0.0_16)*one16))
  call show('rrspacing(x) x=-0.0_16', &
    rrspacing(-0.0_16), &
    rrspacing((-0.0_16)*one16))
  call show('rrspacing(x) x=tiny(0.0_16)', &
    rrspacing(tiny(0.0_16)), &
    rrspacing((tiny(0.0_16))*one16))
  call show('rrspacing(x) x=-tiny(0.0_16)', &
    rrspacing(-tiny(0.0_16)), &
    rrspacing((-tiny(0.0_16))*one16))
  call show('rrspacing(x) x=huge(0.0_16)', &
    rrspacing(huge(0.0_16)), &
    rrspacing((huge(0.0_16))*one16))
  call show('rrspacing(x) x=-huge(0.0_16)', &
    rrspacing(-huge(0.0_16)), &
    rrspacing((-huge(0.0_16))*one16))
  call show('rrspacing(x) x=(tiny(0.0_16)/1024.0_16)', &
    rrspacing((tiny(0.0_16)/1024.0_16)), &
    rrspacing(((tiny(0.0_16)/1024.0_16))*one16))
  call show('rrspacing(x) x=(1.0_16-epsilon(0.0_16))', &
    rrspacing((1.0_16-epsilon(0.0_16))), &
    rrspacing(((1.0_16-epsilon(0.0_16)))*one16))
  call show('rrspacing(x) x=0.5_16', &
    rrspacing(0.5_16), &
    rrspacing((0.5_16)*one16))
  call show('rrspacing(x) x=-0.5_16', &
    rrspacing(-0.5_16), &
    rrspacing((-0.5_16)*one16))
  call show('rrspacing(x) x=(0.5_16-epsilon(0.0_16)/2)', &
    rrspacing((0.5_16-epsilon(0.0_16)/2)), &
    rrspacing(((0.5_16-epsilon(0.0_16)/2))*one16))
  call show('rrspacing(x) x=(-0.5_16+epsilon(0.0_16)/2)', &
    rrspacing((-0.5_16+epsilon(0.0_16)/2)), &
    rrspacing(((-0.5_16+epsilon(0.0_16)/2))*one16))
  call show('rrspacing(x) x=2.5_16', &
    rrspacing(2.5_16), &
    rrspacing((2.5_16)*one16))
  call show('rrspacing(x) x=-2.5_16', &
    rrspacing(-2.5_16), &
    rrspacing((-2.5_16)*one16))
  call show('rrspacing(x) x=2147483647.5_16', &
    rrspacing(2147483647.5_16), &
    rrspacing((2147483647.5_16)*one16))
  call show('rrspacing(x) x=-2147483648.5_16', &
    rrspacing(-2147483648.5_16), &
    rrspacing((-2147483648.5_16)*one16))
  call show('set_exponent(x,3) x=0.0_16', &
    set_exponent(0.0_16,3), &
    set_exponent((0.0_16)*one16,3))
  call show('set_exponent(x,3) x=-0.0_16', &
    set_exponent(-0.0_16,3), &
    set_exponent((-0.0_16)*one16,3))
  call show('set_exponent(x,3) x=tiny(0.0_16)', &
    set_exponent(tiny(0.0_16),3), &
    set_exponent((tiny(0.0_16))*one16,3))
  call show('set_exponent(x,3) x=-tiny(0.0_16)', &
    set_exponent(-tiny(0.0_16),3), &
    set_exponent((-tiny(0.0_16))*one16,3))
  call show('set_exponent(x,3) x=huge(0.0_16)', &
    set_exponent(huge(0.0_16),3), &
    set_exponent((huge(0.0_16))*one16,3))
  call show('set_exponent(x,3) x=-huge(0.0_16)', &
    set_exponent(-huge(0.0_16),3), &
    set_exponent((-huge(0.0_16))*one16,3))
  call show('set_exponent(x,3) x=(tiny(0.0_16)/1024.0_16)', &
    set_exponent((tiny(0.0_16)/1024.0_16),3), &
    set_exponent(((tiny(0.0_16)/1024.0_16))*one16,3))
  call show('set_exponent(x,3) x=(1.0_16-epsilon(0.0_16))', &
    set_exponent((1.0_16-epsilon(0.0_16)),3), &
    set_exponent(((1.0_16-epsilon(0.0_16)))*one16,3))
  call show('set_exponent(x,3) x=0.5_16', &
    set_exponent(0.5_16,3), &
    set_exponent((0.5_16)*one16,3))
  call show('set_exponent(x,3) x=-0.5_16', &
    set_exponent(-0.5_16,3), &
    set_exponent((-0.5_16)*one16,3))
  call show('set_exponent(x,3) x=(0.5_16-epsilon(0.0_16)/2)', &
    set_exponent((0.5_16-epsilon(0.0_16)/2),3), &
    set_exponent(((0.5_16-epsilon(0.0_16)/2))*one16,3))
  call show('set_exponent(x,3) x=(-0.5_16+epsilon(0.0_16)/2)', &
    set_exponent((-0.5_16+epsilon(0.0_16)/2),3), &
    set_exponent(((-0.5_16+epsilon(0.0_16)/2))*one16,3))
  call show('set_exponent(x,3) x=2.5_16', &
    set_exponent(2.5_16,3), &
    set_exponent((2.5_16)*one16,3))
  call show('set_exponent(x,3) x=-2.5_16', &
    set_exponent(-2.5_16,3), &
    set_exponent((-2.5_16)*one16,3))
  call show('set_exponent(x,3) x=2147483647.5_16', &
    set_exponent(2147483647.5_16,3), &
    set_exponent((2147483647.5_16)*one16,3))
  call show('set_exponent(x,3) x=-2147483648.5_16', &
    set_exponent(-2147483648.5_16,3), &
    set_exponent((-2147483648.5_16)*one16,3))
  call show('scale(x,3) x=0.0_16', &
    scale(0.0_16,3), &
    scale((0.0_16)*one16,3))
  call show('scale(x,3) x=-0.0_16', &
    scale(-0.0_16,3), &
    scale((-0.0_16)*one16,3))
  call show('scale(x,3) x=tiny(0.0_16)', &
    scale(tiny(0.0_16),3), &
    scale((tiny(0.0_16))*one16,3))
  call show('scale(x,3) x=-tiny(0.0_16)', &
    scale(-tiny(0.0_16),3), &
    scale((-tiny(0.0_16))*one16,3))
  call show('scale(x,3) x=(tiny(0.0_16)/1024.0_16)', &
    scale((tiny(0.0_16)/1024.0_16),3), &
    scale(((tiny(0.0_16)/1024.0_16))*one16,3))
  call show('scale(x,3) x=(1.0_16-epsilon(0.0_16))', &
    scale((1.0_16-epsilon(0.0_16)),3), &
    scale(((1.0_16-epsilon(0.0_16)))*one16,3))
  call show('scale(x,3) x=0.5_16', &
    scale(0.5_16,3), &
    scale((0.5_16)*one16,3))
  call show('scale(x,3) x=-0.5_16', &
    scale(-0.5_16,3), &
    scale((-0.5_16)*one16,3))
  call show('scale(x,3) x=(0.5_16-epsilon(0.0_16)/2)', &
    scale((0.5_16-epsilon(0.0_16)/2),3), &
    scale(((0.5_16-epsilon(0.0_16)/2))*one16,3))
  call show('scale(x,3) x=(-0.5_16+epsilon(0.0_16)/2)', &
    scale((-0.5_16+epsilon(0.0_16)/2),3), &
    scale(((-0.5_16+epsilon(0.0_16)/2))*one16,3))
  call show('scale(x,3) x=2.5_16', &
    scale(2.5_16,3), &
    scale((2.5_16)*one16,3))
  call show('scale(x,3) x=-2.5_16', &
    scale(-2.5_16,3), &
    scale((-2.5_16)*one16,3))
  call show('scale(x,3) x=2147483647.5_16', &
    scale(2147483647.5_16,3), &
    scale((2147483647.5_16)*one16,3))
  call show('scale(x,3) x=-2147483648.5_16', &
    scale(-2147483648.5_16,3), &
    scale((-2147483648.5_16)*one16,3))
  call show('scale(x,-3) x=0.0_16', &
    scale(0.0_16,-3), &
    scale((0.0_16)*one16,-3))
  call show('scale(x,-3) x=-0.0_16', &
    scale(-0.0_16,-3), &
    scale((-0.0_16)*one16,-3))
  call show('scale(x,-3) x=tiny(0.0_16)', &
    scale(tiny(0.0_16),-3), &
    scale((tiny(0.0_16))*one16,-3))
  call show('scale(x,-3) x=-tiny(0.0_16)', &
    scale(-tiny(0.0_16),-3), &
    scale((-tiny(0.0_16))*one16,-3))
  call show('scale(x,-3) x=huge(0.0_16)', &
    scale(huge(0.0_16),-3), &
    scale((huge(0.0_16))*one16,-3))
  call show('scale(x,-3) x=-huge(0.0_16)', &
    scale(-huge(0.0_16),-3), &
    scale((-huge(0.0_16))*one16,-3))
  call show('scale(x,-3) x=(tiny(0.0_16)/1024.0_16)', &
    scale((tiny(0.0_16)/1024.0_16),-3), &
    scale(((tiny(0.0_16)/1024.0_16))*one16,-3))
  call show('scale(x,-3) x=(1.0_16-epsilon(0.0_16))', &
    scale((1.0_16-epsilon(0.0_16)),-3), &
    scale(((1.0_16-epsilon(0.0_16)))*one16,-3))
  call show('scale(x,-3) x=0.5_16', &
    scale(0.5_16,-3), &
    scale((0.5_16)*one16,-3))
  call show('scale(x,-3) x=-0.5_16', &
    scale(-0.5_16,-3), &
    scale((-0.5_16)*one16,-3))
  call show('scale(x,-3) x=(0.5_16-epsilon(0.0_16)/2)', &
    scale((0.5_16-epsilon(0.0_16)/2),-3), &
    scale(((0.5_16-epsilon(0.0_16)/2))*one16,-3))
  call show('scale(x,-3) x=(-0.5_16+epsilon(0.0_16)/2)', &
    scale((-0.5_16+epsilon(0.0_16)/2),-3), &
    scale(((-0.5_16+epsilon(0.0_16)/2))*one16,-3))
  call show('scale(x,-3) x=2.5_16', &
    scale(2.5_16,-3), &
    scale((2.5_16)*one16,-3))
  call show('scale(x,-3) x=-2.5_16', &
    scale(-2.5_16,-3), &
    scale((-2.5_16)*one16,-3))
  call show('scale(x,-3) x=2147483647.5_16', &
    scale(2147483647.5_16,-3), &
    scale((2147483647.5_16)*one16,-3))
  call show('scale(x,-3) x=-2147483648.5_16', &
    scale(-2147483648.5_16,-3), &
    scale((-2147483648.5_16)*one16,-3))
  print '(a,i0)', 'checked ', ncheck
end program
