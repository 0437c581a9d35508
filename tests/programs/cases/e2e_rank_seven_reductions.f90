program rank_seven
  implicit none
  integer :: a(2,3,2,2,1,2,3), i, s(7)
  real(8) :: t(3,2,2,2,2,2,2)
  integer, allocatable :: b(:,:,:,:,:,:,:)
  a = reshape((/ (mod(i*17, 23), i = 1, size(a)) /), shape(a))
  write (*, '(7i3)') shape(a)
  write (*, '(a, i6, i4, i4)') 'sum/max/min:', sum(a), maxval(a), minval(a)
  write (*, '(a, 7i3)') 'maxloc:', maxloc(a)
  write (*, '(a, 7i3)') 'minloc mask:', minloc(a, mask=a > 10)
  write (*, '(a, 12i4 / (10x, 12i4))') 'sum dim 7:', sum(a, dim=7)
  write (*, '(a, 7i3)') 'shape sum dim 3:', shape(sum(a, dim=3))
  write (*, '(a, 12i3 / (12x, 12i3))') 'count dim 1:', count(a > 11, dim=1)
  write (*, '(a, 12i3)') 'section:', a(2, :, 1, 2, 1, :, 3)
  a(:, 2, :, :, :, :, :) = -a(:, 2, :, :, :, :, :)
  write (*, '(a, i6)') 'after negate:', sum(a)
  s = shape(a)
  allocate (b(s(7), s(6), s(5), s(4), s(3), s(2), s(1)))
  write (*, '(a, 7i3, i5)') 'alloc:', shape(b), size(b)
  b = reshape(a, shape(b), order=(/ 7, 6, 5, 4, 3, 2, 1 /))
  write (*, '(a, l2)') 'reordered:', b(3, 2, 1, 2, 1, 3, 2) == a(2, 3, 1, 2, 1, 2, 3)
  t = 1.0d0
  t(2, :, :, :, :, :, 1) = 2.5d0
  write (*, '(a, f10.2, f10.2)') 't:', sum(t), sum(t(:, 1, 1, 1, 1, 1, :))
  write (*, '(a, 7i3)') 'lbound:', lbound(t(2:3, :, 1:1, :, :, :, 2:))
  write (*, '(a, 7i3)') 'ubound:', ubound(t(2:3, :, 1:1, :, :, :, 2:))
  deallocate (b)
end program rank_seven
