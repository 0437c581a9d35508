program spv_main
  use sparse_vec
  implicit none
  type(spvec) :: a, b, c, e
  real :: da(12), db(12)
  real, pointer :: g(:), pp(:)
  integer, pointer :: ix(:)
  integer :: k

  da = 0.0; db = 0.0
  da((/ 2, 5, 6, 11 /)) = (/ 1.5, -2.0, 4.0, 0.5 /)
  db((/ 1, 5, 6, 9, 11 /)) = (/ 3.0, 2.0, -1.0, 7.0, 2.0 /)
  a = from_dense(da)
  b = from_dense(db)
  write (*, '(a,i0,a,i0)') 'nnz a = ', nnz(a), '  nnz b = ', nnz(b)
  write (*, '(a,4i4)') 'a idx:', a%idx
  write (*, '(a,f8.3,f8.3)') 'dot sparse/dense: ', spdot(a, b), dot_product(da, db)
  c = spadd(a, b)
  write (*, '(a,i0)') 'nnz a+b = ', nnz(c)
  write (*, '(a,6i4)') 'a+b idx:', c%idx
  write (*, '(a,6f6.1)') 'a+b val:', c%val
  write (*, '(a,l1)') 'a+b matches dense: ', all(to_dense(c) == da + db)
  call spscale(c, -2.0)
  write (*, '(a,12f5.1)') 'dense -2(a+b):', to_dense(c)

  g => gather(b, (/ 9, 10, 1, 5 /))
  write (*, '(a,4f6.1,a,i0)') 'gather b:', g, '  size ', size(g)
  deallocate (g)
  pp => positive_part(b)
  write (*, '(a,i0,a,4f5.1)') 'positive part (', size(pp), '):', pp
  write (*, '(a,f6.2)') 'sum of positive part: ', sum(pp)
  deallocate (pp)
  ix => indices_above(c, 3.5)
  write (*, '(a,l1,a,5i3)') 'indices above: ', associated(ix), ' ->', ix
  deallocate (ix)
  ix => indices_above(e, 0.0)
  write (*, '(a,l1)') 'empty vector gives null: ', associated(ix)

  ! grow a vector entry by entry out of order
  do k = 1, 6
    call set_entry(e, modulo(7 * k, 13), real(k))
  end do
  call set_entry(e, 7, -1.0)
  write (*, '(a,i0,a,i0)') 'built n = ', e%n, ' nnz = ', nnz(e)
  write (*, '(a,7i3)') 'built idx:', e%idx
  write (*, '(a,7f5.1)') 'built val:', e%val
  write (*, '(a,l1)') 'sorted: ', all(e%idx(2:) > e%idx(:size(e%idx)-1))
  write (*, '(a,f8.2)') 'e . e = ', spdot(e, e)

  ! self-add cancels
  call spscale(b, -1.0)
  c = spadd(a, a)
  call free_vec(c)
  write (*, '(a,l1,l1,i2)') 'freed: ', associated(c%idx), associated(c%val), c%n
  c = spadd(b, from_dense(db))
  write (*, '(a,i0)') 'b - b nnz = ', nnz(c)
  call free_vec(a); call free_vec(b); call free_vec(e)
  write (*, '(a,i0)') 'after free nnz a = ', nnz(a)
end program spv_main
