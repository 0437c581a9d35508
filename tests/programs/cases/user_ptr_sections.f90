program user_ptr_sections
  implicit none
  integer, target :: a(10), m(4,5)
  integer, pointer :: p(:), q(:), r(:,:), s(:), e
  real, target :: x(3,4)
  real, pointer :: row(:), col(:), blk(:,:)
  integer :: i, j
  a = (/ (i*i, i = 1, 10) /)
  p => a(2:8:2)
  write(*,'(a,4i5)') 'p', p
  write(*,'(a,3i4)') 'bounds', lbound(p), ubound(p), size(p)
  p(2) = -1
  write(*,'(a,10i5)') 'a', a
  q => p(size(p):1:-1)
  write(*,'(a,4i5)') 'q', q
  q => a(10:1:-3)
  write(*,'(a,4i5,i3)') 'q2', q, size(q)
  do j = 1, 5
    do i = 1, 4
      m(i,j) = 10*i + j
    end do
  end do
  r => m(2:4, 1:5:2)
  write(*,'(a,2i3)') 'shape r', shape(r)
  do i = 1, size(r,1)
    write(*,'(3i4)') r(i,:)
  end do
  r(1,:) = 0
  write(*,'(5i4)') (m(2,j), j = 1, 5)
  s => m(3, :)
  write(*,'(a,5i4)') 's', s
  s => r(:, 2)
  write(*,'(a,3i4)') 's col', s
  e => a(5)
  e = 555
  write(*,'(a,i5,l2,l2)') 'e', a(5), associated(e, a(5)), associated(e, a(4))
  write(*,'(a,l2,l2)') 'assoc p', associated(p, a(2:8:2)), associated(p, a(2:8))
  x = reshape((/ (real(i), i = 1, 12) /), (/ 3, 4 /))
  row => x(2, :)
  col => x(:, 3)
  blk => x(2:3, 2:4)
  write(*,'(a,4f6.1)') 'row', row
  write(*,'(a,3f6.1)') 'col', col
  write(*,'(a,f8.2)') 'sum blk', sum(blk)
  write(*,'(a,2f6.1)') 'maxval', maxval(blk, dim=2)
  blk = blk * 2.0
  write(*,'(4f6.1)') (x(i,:), i = 1, 3)
  row => null()
  write(*,'(a,l2)') 'row null', associated(row)
  allocate(p(3:7))
  p = (/ (i, i = 3, 7) /)
  write(*,'(a,2i3,5i3)') 'alloc', lbound(p), ubound(p), p
  q => p
  q(3) = 99
  write(*,'(a,5i3)') 'via q', p
  deallocate(p)
  nullify(q)
  write(*,'(a,2l2)') 'done', associated(p), associated(q)
end program user_ptr_sections
