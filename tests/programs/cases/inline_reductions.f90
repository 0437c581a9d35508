! Whole-array reductions of one argument, lowered inline: each type, of
! expressions and sections, of empty ranges, inside conditions and loops.
program inline_reductions
  implicit none
  integer :: ia(5), im(3, 4), i, j, n, c
  real :: ra(6), s
  real(8) :: da(4), d
  logical :: la(4), l
  do i = 1, 5
    ia(i) = i * i - 7
  end do
  do j = 1, 4
    do i = 1, 3
      im(i, j) = 10 * i - j * j
    end do
  end do
  do i = 1, 6
    ra(i) = 0.5 * i - 1.25
  end do
  da = (/ 1.5d0, -2.25d0, 8.0d0, 0.125d0 /)
  la = (/ .true., .false., .true., .true. /)
  i = sum(ia)
  j = product(ia)
  print '(4i7)', i, j, maxval(ia), minval(ia)
  print '(3i7)', sum(im), maxval(im), minval(im)
  s = sum(ra)
  print '(2f10.5)', s, product(ra)
  d = sum(da)
  print '(3f10.5)', d, maxval(da), minval(da)
  l = any(la)
  print '(2l2,i4)', l, all(la), count(la)
  c = count(ra > 0.0)
  print '(2i6,2l2)', c, sum(ia * 2 + 1), any(ia > 100), all(ia > -10)
  n = 3
  print '(i6,f8.3,i6)', sum(ia(2:n + 1)), maxval(ra(1:n)), minval(im(2:3, 2:4))
  n = 0
  print '(3i6,2l2)', sum(ia(1:n)), product(ia(1:n)), count(la(1:n)), any(la(1:n)), all(la(1:n))
  if (any(ia > 10)) print '(a)', 'some large'
  if (.not. all(la)) print '(a)', 'not all'
  do i = 1, 2
    print '(i6)', i + sum(im(i, :))
  end do
  s = sum(ra) * 2.0 + maxval(ra)
  print '(f8.3)', s
  call show(ra(2:5))
contains
  subroutine show(x)
    real, intent(in) :: x(:)
    print '(3f8.3,i4)', sum(x), maxval(x), minval(x), count(x < 1.0)
  end subroutine show
end program inline_reductions
