! Builds a tridiagonal-plus-corner matrix, multiplies, and runs a few
! Jacobi steps with vector subscripts on both sides.
program sparse_main
  use sparse_rows
  implicit none
  integer, parameter :: n = 7
  type(smat) :: a
  real(rk) :: x(n), y(n), z(n), d(n, n), dg(n)
  integer :: i, perm(n), it
  integer, pointer :: buf(:)

  call smat_new(a, n)
  do i = 1, n
    call smat_set(a, i, i, 4.0_rk)
    if (i > 1) call smat_set(a, i, i - 1, -1.0_rk)
    if (i < n) call smat_set(a, i, i + 1, -1.0_rk)
  end do
  call smat_set(a, 1, n, 0.5_rk)
  call smat_set(a, n, 1, 0.5_rk)
  call smat_set(a, 4, 4, 5.0_rk)          ! overwrite
  write (*, '(a,i3)') 'nnz', smat_nnz(a)
  write (*, '(a,7i2)') 'row sizes', a%r%nnz
  write (*, '(a,3f6.2)') 'get', smat_get(a, 4, 4), smat_get(a, 1, 7), smat_get(a, 2, 6)

  x = (/ (real(i, rk), i = 1, n) /)
  call smat_mv(a, x, y)
  write (*, '(a,7f7.2)') 'Ax     ', y
  d = smat_dense(a)
  write (*, '(a,l1)') 'dense ok ', all(abs(matmul(d, x) - y) < 1.0e-12_rk)
  z = 1.0_rk
  call smat_mv(a, x, z, beta=2.0_rk)
  write (*, '(a,7f7.2)') 'Ax+2z  ', z
  call smat_mv(a, x, z, -1.0_rk, 0.5_rk)
  write (*, '(a,7f7.2)') '-Ax+z/2', z

  ! permuted copy: y(perm) = x
  perm = (/ 3, 1, 7, 5, 2, 6, 4 /)
  y(perm) = x
  write (*, '(a,7f5.1)') 'scatter', y
  write (*, '(a,7f5.1)') 'gather ', y(perm)

  ! Jacobi for A u = b with b = A*ones
  z = 1.0_rk
  call smat_mv(a, z, y)
  forall (i = 1:n) dg(i) = d(i, i)
  x = 0.0_rk
  do it = 1, 60
    call smat_mv(a, x, z, -1.0_rk, 0.0_rk)
    x = x + (y + z) / dg
  end do
  write (*, '(a,es12.4)') 'jacobi err', maxval(abs(x - 1.0_rk))

  nullify(buf)
  buf => grow(buf, 3)
  buf(1:3) = (/ 7, 8, 9 /)
  buf => grow(buf, 4)
  write (*, '(a,i3,a,6i2)') 'grown', size(buf), ':', buf
  deallocate(buf)
  call smat_free(a)
  write (*, '(a,l1)') 'freed ', .not. associated(a%r) .or. a%n == 0
end program sparse_main
