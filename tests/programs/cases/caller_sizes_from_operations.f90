! A caller computes a result's size whose bound is an array constructor
! (or a CHARACTER result's length) with an implied DO over a dummy, from an
! actual that is an operation or calls a function: the actual's value is
! computed before the loops.
module ramps
  implicit none
  integer, private :: k
contains
  function ramp(n) result(out)
    integer, intent(in) :: n
    integer :: out(sum((/ (k, k = 1, n) /)))
    integer :: i
    out = (/ (i, i = 1, size(out)) /)
  end function ramp
  function triangle(s) result(out)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: out(sum((/ (k, k = 1, len(s)) /)))
    out = s
  end function triangle
  function stars(n) result(r)
    integer, intent(in) :: n
    character(len=sum((/ (k, k = 1, n) /))) :: r
    r = repeat('*', len(r))
  end function stars
  pure integer function dbl(n)
    integer, intent(in) :: n
    dbl = 2 * n
  end function dbl
end module ramps

program caller_sizes_from_operations
  use ramps
  implicit none
  integer :: n, i, t, v(30)
  n = 3
  write(*,'(A,I4)') 'a', size(ramp(n + 3))
  write(*,'(A,4I4)') 'b', (size(ramp(i)), i = 1, 4)
  write(*,'(A,4I4)') 'c', (size(ramp(2 * i - 1)), i = 1, 4)
  t = 0
  do i = 1, 4
     t = t + sum(ramp(i + 1))
  end do
  write(*,'(A,I4)') 'd', t
  t = n * n + size(ramp(n - 1)) * 10
  write(*,'(A,I4)') 'e', t
  v = 0
  v(n:n + 9) = ramp(n + 1) * n
  write(*,'(A,12I4)') 'f', v(1:12)
  write(*,'(A,I4)') 'g', maxval(ramp(n * 2)) + minval(ramp(n - 2))
  write(*,'(A,I4)') 'h', sum(ramp(dbl(n)))
  write(*,'(A,2I4)') 'i', maxval(ramp(size(triangle('xy')))), size(ramp(abs(-n)))
  t = dbl(n) + size(ramp(dbl(n - 1)))
  write(*,'(A,I4)') 'j', t
  write(*,'(A,1X,A,I4)') 'k', stars(n + 1), len(stars(n - 1))
  write(*,'(A,1X,A)') 'l', 'x' // stars(dbl(n) - 4) // 'y' // stars(dbl(1))
end program caller_sizes_from_operations
