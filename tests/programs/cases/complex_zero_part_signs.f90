! Signs of zero parts of EXP, SIN, COS, SQRT and **2 of complex values with
! zero parts, COMPLEX(16) beside COMPLEX(8) and COMPLEX(4): one line per
! argument, each function's real and imaginary signs for kinds 16, 8, 4.
program complex_zero_part_signs
  implicit none
  complex(16) :: q(8), r(5)
  complex(8) :: d, s(5)
  complex(4) :: c, t(5)
  real(16) :: zq
  integer :: i, j
  character(len=6) :: field(5)
  zq = 0.0_16
  q = (/ cmplx(-4.0_16, -zq, 16), cmplx(-4.0_16, zq, 16), cmplx(4.0_16, -zq, 16), cmplx(4.0_16, zq, 16), &
       cmplx(-zq, -zq, 16), cmplx(zq, -zq, 16), cmplx(-zq, 2.0_16, 16), cmplx(-1.0_16, -zq, 16) /)
  do i = 1, 8
    d = q(i)
    c = q(i)
    r = (/ exp(q(i)), sin(q(i)), cos(q(i)), sqrt(q(i)), q(i)**2 /)
    s = (/ exp(d), sin(d), cos(d), sqrt(d), d**2 /)
    t = (/ exp(c), sin(c), cos(c), sqrt(c), c**2 /)
    do j = 1, 5
      field(j) = sq(real(r(j))) // sq(aimag(r(j))) // sd(real(s(j))) // sd(aimag(s(j))) // &
                 ss(real(t(j))) // ss(aimag(t(j)))
    end do
    write (*, '(i1, 5(1x, a))') i, field
  end do
contains
  character function sq(x)
    real(16), intent(in) :: x
    integer :: w(4)
    w = transfer(x, w)
    sq = '+'
    if (w(4) < 0) sq = '-'
  end function
  character function sd(x)
    real(8), intent(in) :: x
    integer :: w(2)
    w = transfer(x, w)
    sd = '+'
    if (w(2) < 0) sd = '-'
  end function
  character function ss(x)
    real(4), intent(in) :: x
    ss = '+'
    if (transfer(x, 0) < 0) ss = '-'
  end function
end program
