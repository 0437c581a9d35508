module counters
  implicit none
  integer, save :: total = 0
  interface bump
    module procedure bump_by, bump_one
  end interface
contains
  function bump_by(n) result(r)
    integer, intent(in) :: n
    integer :: r, m
    m = n
    go to 10
  entry bump_one() result(r)
    m = 1
10  total = total + m
    r = total
  end function
  subroutine accumulate(x, n, s)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    real, intent(out) :: s
    real :: w, w0
    w = 1.0
    go to 20
  entry accumulate_w(x, n, s, w0)
    w = w0
20  s = w * sum(x(1:n))
    return
  end subroutine
  character(len=8) function label(k)
    integer, intent(in) :: k
    character(len=8) :: short
    write(label, '(a,i3.3)') 'id-', k
    return
  entry short(k)
    write(short, '(i0)') k
  end function
end module

program use_entries
  use counters
  implicit none
  integer :: i
  real :: s, v(4) = (/ 1.0, 2.0, 3.0, 4.0 /)
  print *, bump(5), bump(), bump(10), bump_one(), total
  call accumulate(v, 4, s)
  print '(f8.2)', s
  call accumulate_w(v, 3, s, 0.5)
  print '(f8.2)', s
  do i = 7, 9
    print '(a,1x,a,1x,a)', label(i), trim(short(i*11)), label(i)//short(i)
  end do
end program
