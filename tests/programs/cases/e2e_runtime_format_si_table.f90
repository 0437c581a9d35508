module fmt_m
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  function fmt_num(x, w, d) result(s)
    real(dp), intent(in) :: x
    integer, intent(in) :: w, d
    character(len=w) :: s
    character(len=20) :: f
    if (abs(x) >= 1.0e5_dp .or. (abs(x) < 1.0e-3_dp .and. x /= 0.0_dp)) then
      write (f, '(a, i0, a, i0, a)') '(es', w, '.', max(d - 1, 1), ')'
    else
      write (f, '(a, i0, a, i0, a)') '(f', w, '.', d, ')'
    end if
    write (s, f) x
  end function fmt_num

  function si_prefix(x) result(s)
    real(dp), intent(in) :: x
    character(len=12) :: s
    character(len=1), parameter :: pre(-4:4) = (/ 'p', 'n', 'u', 'm', ' ', 'k', 'M', 'G', 'T' /)
    integer :: e
    real(dp) :: m
    if (x == 0.0_dp) then
      s = '0'
      return
    end if
    e = floor(log10(abs(x))/3.0_dp)
    e = max(-4, min(4, e))
    m = x/1000.0_dp**e
    write (s, '(f7.2, 1x, a)') m, pre(e)
    s = adjustl(s)
  end function si_prefix

  elemental function clamp(x, lo, hi) result(y)
    real(dp), intent(in) :: x
    real(dp), intent(in), optional :: lo, hi
    real(dp) :: y
    y = x
    if (present(lo)) y = max(y, lo)
    if (present(hi)) y = min(y, hi)
  end function clamp

  function centre(s, w) result(c)
    character(len=*), intent(in) :: s
    integer, intent(in) :: w
    character(len=w) :: c
    integer :: pad
    pad = max(0, (w - len_trim(s))/2)
    c = repeat(' ', pad) // trim(s)
  end function centre
end module fmt_m

program tables
  use fmt_m
  implicit none
  real(dp) :: v(7), c(7)
  character(len=10) :: hdr(3)
  integer :: i
  v = (/ 0.0_dp, 1.5e-7_dp, 0.0123_dp, 3.14159_dp, 2718.28_dp, 6.02e23_dp, -4.5e4_dp /)
  hdr = (/ 'value     ', 'si        ', 'clamped   ' /)
  write (*, '(3a)') (centre(hdr(i), 14), i = 1, 3)
  c = clamp(v, -1.0_dp, 100.0_dp)
  do i = 1, size(v)
    write (*, '(a14, 2x, a12, a14)') fmt_num(v(i), 14, 5), si_prefix(v(i)), fmt_num(c(i), 14, 3)
  end do
  write (*, '(7f8.2)') clamp(v, hi=10.0_dp)
  write (*, '(7f8.2)') clamp(v, lo=1.0_dp)
  write (*, '(7es10.2)') clamp(v)
  write (*, '(a, i3, a)') '[', len(fmt_num(1.0_dp, 9, 2)), ']'
  write (*, '("<", a, ">")') centre('odd', 8), centre('toolongtext', 4)
end program tables
