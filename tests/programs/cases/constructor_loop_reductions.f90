! Reductions and other references of array arguments that read an implied
! DO's variable (count(r(i, :) > t), sum(r(:, j) + i)) inside array
! constructors: each trip's values, whatever the constructor's context.
program constructor_loop_reductions
  implicit none
  real :: r(3, 2), t
  integer :: iv(3), i, j, m(2, 3)
  real :: rv(3)
  logical :: lv(3)
  character(len=3) :: names(3)
  r = reshape((/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /), (/ 3, 2 /))
  t = 2.0
  i = 2
  iv = (/ (count(r(i, :) > t), i = 1, 3) /)
  write (*, '(a,3i3)') 'count', iv
  lv = (/ (any(r(i, :) > 4.5), i = 1, 3) /)
  write (*, '(a,3l2)') 'any', lv
  rv = (/ (maxval(r(i, :) * 2.0), i = 1, 3) /)
  write (*, '(a,3f6.1)') 'maxval', rv
  rv = (/ (dot_product(r(i, :), r(i, :) + 1.0), i = 1, 3) /)
  write (*, '(a,3f6.1)') 'dot', rv
  iv = (/ 7, (minloc(r(i, :) * (-1.0), 1), i = 2, 3) /)
  write (*, '(a,3i3)') 'minloc', iv
  rv = (/ (sum(r(:, 1) + i), i = 1, 3) /)
  write (*, '(a,3f6.1)') 'sum', rv
  write (*, '(a,f6.1,i3)') 'reduced', sum((/ (count(r(i, :) > t), i = 1, 3) /)) * 1.0, &
       maxval((/ (count(r > real(i)), i = 1, 3) /))
  call show((/ (count(r(i, :) > t), i = 3, 1, -1) /))
  m = reshape((/ ((count(r(:, j) > real(i)), j = 1, 2), i = 1, 3) /), (/ 2, 3 /))
  write (*, '(a,6i3)') 'nested', m
  where (rv > 10.0) rv = (/ (sum(r(i, :)), i = 1, 3) /)
  write (*, '(a,3f6.1)') 'where', rv
  names = (/ (achar(iachar('a') + count(r(i, :) > t)) // 'xy', i = 1, 3) /)
  write (*, '(a,3(1x,a))') 'names', names
contains
  subroutine show(v)
    integer, intent(in) :: v(:)
    write (*, '(a,3i3)') 'actual', v
  end subroutine show
end program constructor_loop_reductions
