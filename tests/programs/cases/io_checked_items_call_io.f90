! Under the run-time checks the output items are transferred one call at
! a time; functions referenced in them that run I/O statements of their
! own are evaluated first, in the items' order.
module io_checked_items_call_io_m
  implicit none
  integer :: calls = 0
contains
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=4) :: s
    calls = calls + 1
    write (s, '(i4.3)') k
  end function
  integer function digits(s)
    character(len=*), intent(in) :: s
    calls = calls + 1
    read (s, *) digits
  end function
  real function half(x)
    real, intent(in) :: x
    character(len=8) :: buffer
    calls = calls + 1
    write (buffer, '(f8.3)') x / 2
    read (buffer, *) half
  end function
end module

program io_checked_items_call_io
  use io_checked_items_call_io_m
  implicit none
  integer :: a(3) = (/ 4, 5, 6 /), k
  print *, label(7)
  write (*, '(a,a,i3,i2,a)') 'x', label(12), digits(' 41 ') + 1, a(2), 'y'
  write (*, '(a,1x,a,1x,i0,1x,f6.2)') label(1), label(2), digits('8'), half(3.0)
  k = 3
  write (*, '(i0,1x,a,1x,i0)') a(k), label(a(k)), calls
  print '(a,a)', label(digits('99')), '|'
end program
