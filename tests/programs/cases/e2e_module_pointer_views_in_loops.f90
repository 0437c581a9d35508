module pool
  implicit none
  real, target :: buf(20)
  real, pointer :: view(:) => null(), cell => null()
  integer, target :: counts(3)
  integer, pointer :: cp => null()
end module pool
program alias
  use pool
  implicit none
  integer :: i, k
  real :: s, t
  buf = (/ (real(i), i = 1, 20) /)
  view => buf(5:14)
  cell => buf(10)
  s = 0.0
  do i = 1, size(view)
    view(i) = view(i) * 2.0
    s = s + buf(10) + cell
  end do
  write(*,'(a,f10.2,f8.2)') 'view/cell', s, cell
  counts = 0
  cp => counts(2)
  do i = 1, 9
    counts(mod(i, 3) + 1) = counts(mod(i, 3) + 1) + i
    if (cp > 10) cp = -cp
  end do
  write(*,'(a,3i5)') 'counts', counts
end program alias
