module report
  implicit none
  integer :: calls = 0
  type date_t
     integer :: y, m, d
  end type date_t
contains
  type(date_t) function parse_date(t)
    character(len=*), intent(in) :: t
    read (t, '(i4,1x,i2,1x,i2)') parse_date%y, parse_date%m, parse_date%d
  end function parse_date
  function label(n) result(s)
    integer, intent(in) :: n
    character(len=16) :: s
    calls = calls + 1
    write (s, '("item-",i0)') n
  end function label
  function shout(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s) + 1) :: r
    r = s
    r(len(r):) = '!'
  end function shout
  function stamp(x) result(s)
    real, intent(in) :: x
    character(len=12) :: s
    write (s, '(f8.3)') x
    s = adjustl(s)
  end function stamp
  function fixed(x, w) result(s)
    real, intent(in) :: x
    integer, intent(in) :: w
    character(len=w) :: s
    write (s, '(f0.3)') x
  end function fixed
  integer function counted(n)
    integer, intent(in) :: n
    calls = calls + 1
    counted = n
  end function counted
  function pad(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=n) :: r
    r = s
  end function pad
  integer function width(n)
    integer, intent(in) :: n
    character(len=8) :: buf
    write (buf, '(i8)') n
    width = len_trim(adjustl(buf))
  end function width
end module report

program internal_writes_in_items
  use report
  implicit none
  integer :: i
  print '(a)', trim(label(12))
  print '(a,1x,a)', trim(label(1)), adjustl(label(2))
  print '(a)', 'first ' // trim(label(3)) // ' then ' // trim(label(4))
  print '(a)', trim(shout(trim(label(5))))
  print '(a)', shout(label(9))
  print '(a,i3)', trim(stamp(3.14159)), width(12345)
  write (*, '(a,"|",a)') trim(adjustl(stamp(-2.5))), trim(label(6))
  print '(i3,1x,a)', len_trim(label(77)), trim(label(8))
  do i = 1, 2
     print '(2a)', trim(label(10 * i)), trim(stamp(real(i) / 4))
  end do
  print '(a,"|",a,"|")', fixed(3.5, 8), trim(fixed(-0.25, 12)) // trim(label(99))
  print '(3i5,1x,a)', parse_date('2024-03-15'), trim(label(100))
  print '(a,"|")', pad('ab', counted(5)) // pad(trim(label(7)), 3 + counted(4))
  print '(a,i0)', 'calls: ', calls
end program internal_writes_in_items
