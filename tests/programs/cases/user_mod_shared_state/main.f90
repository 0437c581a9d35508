program um_shared_state
  use um_grid, only: grid_init, grid_free, field, row_view, nx, ny, ij, operator(.at.)
  use um_gridops
  implicit none
  integer :: j
  call grid_init(4, 3)
  print '(a,2i3,a,4i3)', 'shape', nx, ny, ' bounds', lbound(field), ubound(field)
  print '(a,f8.1)', 'total', total()
  print '(a,4f8.1)', 'by dim 1', total(1, 4)
  print '(a,4f8.1)', 'by dim 2', total(2, 4)
  print '(a,f8.1)', 'at (2,3)', field .at. ij(2, 3)
  call smooth()
  do j = 1, ny
     print '(4f8.2)', field(1:nx, j)
  end do
  print '(a,f8.2)', 'halo', halo_sum()
  call pick_row(2)
  print '(a,i3,4f8.2)', 'row view', size(row_view), row_view
  field(1, 2) = -1
  print '(a,f8.2)', 'view kept', row_view(1)
  call grid_init(2, 2)
  print '(a,2i3,a,l2)', 'again', nx, ny, ' view', associated(row_view)
  print '(a,f8.1)', 'total', total()
  call grid_free()
  print '(a,l2,l2)', 'freed', allocated(field), associated(row_view)
end program um_shared_state
