program list_demo
  use dlist
  implicit none
  type(list) :: l
  integer, pointer :: k(:), w(:)
  real, target :: grid(6, 5)
  real, pointer :: col(:), row(:), blk(:,:), tr(:,:)
  integer :: i, j
  call insert(l, (/ 42, 7, 19, 3, 88, 19, 56 /))
  call insert(l, 1)
  k => keys_of(l)
  write(*,'(a,i3,a,20i4)') 'n=', l%n, ' keys:', k
  deallocate(k)
  k => keys_of(l, backward=.true.)
  write(*,'(a,20i4)') 'backward:', k
  write(*,'(a,3l2)') 'member 19 20 88:', 19 .in. l, 20 .in. l, 88 .in. l
  call remove_key(l, 19)
  call remove_key(l, 1)
  call remove_key(l, 88)
  call remove_key(l, 500)
  deallocate(k)
  k => keys_of(l)
  write(*,'(a,i3,a,20i4)') 'n=', l%n, ' keys:', k
  write(*,'(a,4f6.1)') 'tail vals:', l%tail%vals
  write(*,'(a,i4,i4)') 'head next prev:', l%head%next%prev%key, l%tail%prev%next%key
  ! pointers into a 2-D target: columns, rows, strided blocks
  grid = reshape((/ (real(i), i = 1, 30) /), (/ 6, 5 /))
  col => grid(:, 3)
  row => grid(2, :)
  blk => grid(2:6:2, 1:5:2)
  write(*,'(a,6f5.0)') 'col  :', col
  write(*,'(a,5f5.0)') 'row  :', row
  write(*,'(a,2i3,a,2i3)') 'blk shape', shape(blk), ' lbounds', lbound(blk)
  write(*,'(3f5.0)') blk
  call scale_explicit(blk, 3, 3, 10.0)
  call scale_assumed(row, -1.0)
  write(*,'(a,5f6.0)') 'row after :', grid(2, :)
  write(*,'(a,6f6.0)') 'col 5     :', grid(:, 5)
  write(*,'(a,2l2)') 'associated:', associated(col, grid(:, 3)), associated(col, grid(:, 4))
  allocate(tr(0:4, -1:4))
  tr = transpose(grid)
  write(*,'(a,2i3,a,2i3)') 'tr lbound', lbound(tr), ' ubound', ubound(tr)
  write(*,'(6f6.0)') ((tr(i, j), j = -1, 4), i = 0, 4, 2)
  w => k(2:size(k):2)
  w = -w
  write(*,'(a,20i4)') 'negated evens:', k
  deallocate(k, tr)
  nullify(col)
  write(*,'(a,l2)') 'col associated:', associated(col)
contains
  subroutine scale_explicit(a, m, n, s)
    integer, intent(in) :: m, n
    real, intent(inout) :: a(m, n)
    real, intent(in) :: s
    a = a * s
    a(1, 1) = a(1, 1) + 0.5
  end subroutine scale_explicit
  subroutine scale_assumed(a, s)
    real, intent(inout) :: a(:)
    real, intent(in) :: s
    a(2:) = a(2:) * s
  end subroutine scale_assumed
end program list_demo
