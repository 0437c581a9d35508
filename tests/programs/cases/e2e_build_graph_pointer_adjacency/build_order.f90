! Build steps read as "target: needs..." lines; order and reach.
program build_order
  use graphs
  implicit none
  type(graph) :: g
  character(len=80) :: line
  character(len=6) :: tgt, dep
  integer :: ios, colon, p, q, i, order(20), d(20)
  logical :: ok
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    colon = index(line, ':')
    if (colon == 0) cycle
    tgt = adjustl(line(:colon-1))
    call add_vertex(g, trim(tgt))
    p = colon + 1
    do
      q = verify(line(p:), ' ,')
      if (q == 0) exit
      p = p + q - 1
      q = scan(line(p:), ' ,')
      if (q == 0) q = len(line) - p + 2
      dep = line(p:p+q-2)
      call add_edge(g, trim(dep), trim(tgt))
      p = p + q - 1
    end do
  end do
  write (*, '(a, i0, a, i0)') 'vertices ', g%n, ', capacity ', size(g%v)
  do i = 1, g%n
    write (*, '(a6, " ->", 8(1x, a6))') g%v(i)%name, (g%v(g%v(i)%out(p))%name, p = 1, g%v(i)%nout)
  end do
  call topo_order(g, order(1:g%n), ok)
  write (*, '(a, l2)') 'acyclic', ok
  write (*, '(20(a, 1x))') (trim(g%v(order(i))%name), i = 1, count(order(1:g%n) > 0))
  d(1:g%n) = bfs(g, index_of(g, 'libc'))
  write (*, '(a, 20i3)') 'from libc', d(1:g%n)
  write (*, '(a, i0, 1x, a)') 'farthest ', maxval(d(1:g%n)), trim(g%v(maxloc(d(1:g%n), 1))%name)
  call add_edge(g, 'app', 'libc')
  call topo_order(g, order(1:g%n), ok)
  write (*, '(a, l2, i3)') 'after cycle', ok, count(order(1:g%n) > 0)
  call free_graph(g)
  write (*, '(a, l2, i2)') 'freed', associated(g%v), g%n
end program build_order
