! A symbol table of derived-type entries grown by reallocation, with generic
! lookup by name or index, and a matrix type whose defined operators give
! results sized by the operands' components, beside three-level
! constructors in named constants and pointer functions over a module grid.
program main2
  use symtab
  use matmod
  implicit none
  type(table) :: t
  type(entry), pointer :: ep
  character(len=keylen), pointer :: ks(:)
  type(matrix) :: a, b, s
  real, allocatable :: c(:,:)
  type(outer) :: o, o2
  type(inner) :: iv(4)
  real, pointer :: w(:,:), col(:)
  integer :: i, j
  call insert(t, 'alpha', 1, 1.5)
  call insert(t, 'beta', 2, 2.5)
  call insert(t, 'gamma', 1, 3.5)
  call insert(t, 'delta', 3, 4.5)
  call insert(t, 'beta', 1, 9.0)
  call insert(t, 'epsilon', 2, 0.25)
  print '(a,2i3)', 'n, cap', t%n, size(t%e)
  ep => lookup(t, 'gamma')
  if (associated(ep)) print '(a,1x,a,i3,f6.2)', 'found', trim(ep%key), ep%kind, ep%value
  ep => lookup(t, 4)
  print '(a,1x,a)', 'index 4', trim(ep%key)
  ep => lookup(t, 'zeta')
  print *, 'zeta', associated(ep), 'beta' .in. t, 'zeta' .in. t
  ep => lookup(t, 2)
  ep%value = ep%value * 2
  print '(f6.2)', t%e(2)%value
  ks => keys_of_kind(t, 1)
  print '(4(a,"|"))', ks
  deallocate(ks)

  a = mk(2, 3, 1.0)
  b = mk(3, 4, 0.5)
  allocate(c(2, 4))
  c = a * b
  do i = 1, 2
    print '(4f8.2)', c(i, :)
  end do
  print '(2i3)', shape(a * b)
  print '(f8.2)', sum(a * b)
  s = a + a
  print '(3f6.1)', transpose(s%v)
  c = s * b
  print '(4f8.2)', c
  
  o%n = 6
  do i = 1, 6
    o%a(i) = mids(mod(i-1, 3) + 1)
  end do
  o%a(4)%b(1)%c(2) = 99
  o2 = o
  print '(6l2)', (o%a(i) == mids(mod(i-1,3)+1), i = 1, 6)
  print '(6l2)', (o2%a(i) == o%a(i), i = 1, 6)
  print '(4i4)', o%a(2:5)%b(1)%c(2)
  print '(i6)', total(o%a(2:5)%b(1)%c(2))
  print '(i6)', total(o%a(1:6:2)%b(2)%c(3))
  print '(6a5)', o%a%tag
  iv = (/ 1, 2, 3, 4 /)
  print '(12i4)', iv
  iv(2:3) = 10
  print '(4i4)', csum(iv)
  print '(4i4)', csum(o%a(1:4)%b(2))
  print '(3i4)', mids(2)%b(1)%c, i0%c
  do j = 1, 10
    do i = 1, 10
      grid(i, j) = 100 * i + j
    end do
  end do
  w => window(2, 3, 4)
  print '(2i3)', shape(w)
  print '(2f7.0)', (w(i, :), i = 1, 4)
  w = -w
  print '(5f7.0)', grid(2:5, 3:7)
  col => diag_col(7)
  print '(10f6.0)', col
  print '(f8.0)', sum(window(1, 1, 3))
end program main2
