program seqa
  implicit none
  real :: a(10), m(4, 5), e(0)
  real :: w(-2:2, 0:1)
  character(len=6) :: names(4) = (/ 'alpha ', 'beta  ', 'gamma ', 'delta ' /)
  integer :: i, j
  a = (/ (real(i), i = 1, 10) /)
  m = reshape((/ (real(i), i = 1, 20) /), (/ 4, 5 /))
  call tail_sum(a(4), 7)
  call tail_sum(m(1, 3), 8)
  call tail_sum(m(:, 2), 4)
  call tail_sum(e, 0)
  call mat_view(m(2, 2), 3, 2)
  call mat_view(a, 2, 5)
  w = reshape((/ (real(i * 10), i = 1, 10) /), shape(w))
  call offset(w, -2, 2)
  call chars(names(2), 3)
  call chars(names, 4)
  call adj(m, 4, 5)
  write(*,'(5f6.1)') ((m(i, j), j = 1, 5), i = 1, 4)
contains
  subroutine tail_sum(x, n)
    integer, intent(in) :: n
    real, intent(in) :: x(*)
    write(*,'(a,i3,f8.1)') 'tail', n, sum(x(1:n))
  end subroutine tail_sum
  subroutine mat_view(x, p, q)
    integer, intent(in) :: p, q
    real, intent(in) :: x(p, *)
    write(*,'(a,2i3,3f7.1)') 'view', p, q, x(1, 1), x(p, q), sum(x(1:p, 1:q))
  end subroutine mat_view
  subroutine offset(x, lo, hi)
    integer, intent(in) :: lo, hi
    real, intent(in) :: x(lo:hi, 0:*)
    write(*,'(a,3f7.1)') 'offset', x(lo, 0), x(hi, 1), x(0, 1)
  end subroutine offset
  subroutine chars(c, n)
    integer, intent(in) :: n
    character(len=*), intent(in) :: c(*)
    write(*,'(a,i3,1x,a,"|",a)') 'chars', len(c), c(1), c(n-1)
  end subroutine chars
  subroutine adj(x, p, q)
    integer, intent(in) :: p, q
    real, intent(inout) :: x(p, q)
    x(p, :) = x(1, :) + x(p, :)
  end subroutine adj
end program seqa
