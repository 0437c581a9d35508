! Pointer assignment: a scalar pointer updates its target, a pointer to an
! array section reads its elements, NULL() and NULLIFY disassociate, a
! pointer copied from another sees the same elements, and a pointer to a
! section of a matrix.
program pointer_assign
  implicit none
  integer, target :: i, a(10), m(3,4)
  integer, pointer :: q, v(:), w(:), p(:), s(:,:)
  integer :: k, j
  i = 3
  q => i
  q = q + 1
  print *, i, associated(q)
  do k = 1, 10
    a(k) = k
  end do
  v => a(2:10:3)
  print *, v(1), v(2), v(3)
  w => v
  w(2) = 50
  print *, a(5), w(3)
  p => a
  print *, p(10)
  p => null()
  print *, associated(p)
  nullify (w)
  print *, associated(w), associated(v)
  do j = 1, 4
    do k = 1, 3
      m(k,j) = 10*k + j
    end do
  end do
  s => m(2:3, 2:4:2)
  print *, s(1,1), s(2,1), s(1,2), s(2,2)
end program pointer_assign
