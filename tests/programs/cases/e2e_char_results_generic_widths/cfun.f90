module cfun
  implicit none
  integer :: default_width = 6
  interface fmt_item
    module procedure fmt_int, fmt_real, fmt_str
  end interface
contains
  function pad(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=n) :: r
    r = s
  end function pad
  function rpad(s, n, fill) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=1), intent(in) :: fill
    character(len=max(n, len_trim(s))) :: r
    integer :: i
    r = s
    do i = len_trim(s) + 1, len(r)
      r(i:i) = fill
    end do
  end function rpad
  function fmt_int(k, w) result(s)
    integer, intent(in) :: k, w
    character(len=w) :: s
    write(s, '(i0)') k
    s = adjustr(s)
  end function fmt_int
  function fmt_real(x, w) result(s)
    real, intent(in) :: x
    integer, intent(in) :: w
    character(len=w) :: s
    character(len=16) :: f
    write(f, '("(f",i0,".2)")') w
    write(s, f) x
  end function fmt_real
  function fmt_str(t, w) result(s)
    character(len=*), intent(in) :: t
    integer, intent(in) :: w
    character(len=w) :: s
    s = adjustl(t)
  end function fmt_str
  function both(a, b) result(r)
    character(len=*), intent(in) :: a, b
    character(len=len(a) + len(b) + 1) :: r
    r = a // '|' // b
  end function both
  function upto(s, c) result(r)
    character(len=*), intent(in) :: s
    character(len=1), intent(in) :: c
    character(len=max(index(s, c) - 1, 0)) :: r
    r = s
  end function upto
  function doubled(s) result(r)
    character(len=*), intent(in) :: s
    character(len=2 * len_trim(s)) :: r
    r = trim(s) // trim(s)
  end function doubled
  integer function width_of(s)
    character(len=*), intent(in) :: s
    width_of = len(s)
  end function width_of
end module cfun
