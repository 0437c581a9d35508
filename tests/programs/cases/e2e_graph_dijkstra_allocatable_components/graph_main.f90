program routes
  use graph_types
  use graph_algos
  implicit none
  type(graph) :: g, h
  integer, parameter :: nn = 7
  real :: dist(nn)
  integer :: prev(nn), i, d(nn)
  character(len=*), parameter :: names = 'Aalen Bonn  Celle DessauEssen Fulda Gotha '

  allocate(g%label(nn), g%adj(nn))
  do i = 1, nn
    g%label(i) = names(6*i-5:6*i)
  end do
  call add_edge(g, 1, 2, 7.0)
  call add_edge(g, 1, 3, 9.0)
  call add_edge(g, 1, 6, 14.0)
  call add_edge(g, 2, 3, 10.0)
  call add_edge(g, 2, 4, 15.0)
  call add_edge(g, 3, 4, 11.0)
  call add_edge(g, 3, 6, 2.0)
  call add_edge(g, 4, 5, 6.0)
  call add_edge(g, 5, 6, 9.0)
  call add_edge(g, 6, 7, 1.5)
  d = degrees(g)
  write(*,'(a,7i3)') 'degrees:', d
  write(*,'(a,i3,a,i3)') 'edges:', sum(d) / 2, '  odd:', count(mod(d, 2) == 1)
  call dijkstra(g, 1, dist, prev)
  do i = 1, nn
    write(*,'(a6,f7.2,2x,a)') g%label(i), dist(i), path_text(g, prev, i)
  end do
  write(*,'(a,i3)') 'longest path text:', maxval((/ (len(path_text(g, prev, i)), i = 1, nn) /))
  ! deep copy, then change the copy only
  h = g
  h%adj(6)%w = h%adj(6)%w * 10.0
  h%label(1)(1:1) = 'X'
  call dijkstra(h, 1, dist, prev)
  write(*,'(a,7f7.2)') 'copy  :', dist
  call dijkstra(g, 7, dist, prev)
  write(*,'(a,7f7.2)') 'from G:', dist
  write(*,'(a,a,1x,a)') 'labels: ', g%label(1), h%label(1)
  write(*,'(a,4f6.1)') 'weights 6 (orig):', g%adj(6)%w
  write(*,'(a,l2,l2)') 'sum over heavy:', any(h%adj(6)%w > 100.0), all(g%adj(6)%w < 100.0)
  write(*,'(a,f8.2)') 'total weight >5:', sum((/ (sum(g%adj(i)%w, mask = g%adj(i)%w > 5.0), i = 1, nn) /)) / 2
  deallocate(h%adj)
  write(*,'(a,l2,l2)') 'alloc:', allocated(h%adj), allocated(g%adj)
end program routes
