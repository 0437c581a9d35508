program module_tree_stats
  use tree_mod, only: tree, insert, size_of => tree_size, inorder, depth, destroy, &
                      assignment(=), find
  use stats_mod, avg => mean
  use kinds_base, only: made => created, next_id
  implicit none
  type(tree) :: t, u
  integer :: keys(20), nk, i
  integer :: ks(12) = (/ 50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 30, 50 /)
  real(wp) :: vs(12), r(5)

  vs = (/ (real(i, wp) * 1.5_wp, i = 1, 12) /)
  call insert(t, ks, vs)
  call insert(t, 55, 100.0_wp)
  call inorder(t, keys, nk)
  write (*, '(a,i3,a,20i4)') 'size', size_of(t), ':', keys(1:nk)
  write (*, '(a,i3,f10.3)') 'depth/mean:', depth(t), avg(t)
  write (*, '(a,3f9.2)') 'find:', find(t, 30), find(t, 55), find(t, 99)
  u = t
  call insert(u, 10, 1.0_wp)
  call insert(t, 90, 2.0_wp)
  write (*, '(a,2i4,2f10.3)') 'copies:', size_of(t), size_of(u), avg(t), avg(u)
  call destroy(t)
  write (*, '(a,i4,f8.2)') 'destroyed:', size_of(t), avg(t)
  write (*, '(a,i4,i5)') 'made/next id:', made, next_id()
  r = (/ -1.0_wp, 0.5_wp, 2.0_wp, 3.5_wp, 10.0_wp /)
  write (*, '(a,5f7.2)') 'clamp:', clamp(r, 0.0_wp, 3.0_wp)
  write (*, '(a,5f9.3)') 'area:', circle_area(clamp(r, 0.0_wp, 3.0_wp))
  write (*, '(a,2f9.3)') 'means:', avg(r), avg((/ 1, 2, 4 /))
  write (*, '(3a)') '[', label('run', 42), ']'
  write (*, '(3a)') '[', label('x  ', size_of(u)), ']'
  write (*, '(a,i3)') 'label length:', len(label('abcd', 1))
  call destroy(u)
end program module_tree_stats
