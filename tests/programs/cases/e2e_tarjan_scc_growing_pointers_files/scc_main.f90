program scc_demo
  use digraph
  implicit none
  type(graph_t) :: g
  integer :: ncomp, i, c, arcs(2, 14), sizes(20), seed, a, b
  character(len=60) :: line
  arcs = reshape((/ 1,2, 2,3, 3,1, 3,4, 4,5, 5,6, 6,4, 6,7, 7,8, 8,7, 9,9, 10,2, 10,11, 11,10 /), &
       (/ 2, 14 /))
  do i = 1, size(arcs, 2)
    call add_arc(g, arcs(1, i), arcs(2, i))
  end do
  call grow_vertices(g, 12)
  call tarjan(g, ncomp)
  write (*, '("vertices ",i0,", components ",i0,", condensed arcs ",i0)') g%n, ncomp, condensed_arcs(g, ncomp)
  do c = ncomp, 1, -1
    line = ' '
    do i = 1, g%n
      if (g%v(i)%comp == c) write (line(len_trim(line) + 2:), '(i0)') i
    end do
    write (*, '("  comp ",i2,":",a)') ncomp + 1 - c, trim(line)
  end do
  write (*, '("successor capacity of 10: ",i0," holds ",i0)') size(g%v(10)%succ), g%v(10)%nsucc
  ! a bigger graph: a ring of 300 with chords
  deallocate (g%v)
  nullify (g%v)
  g%n = 0
  seed = 11
  do i = 1, 300
    call add_arc(g, i, mod(i, 300) + 1)
  end do
  do i = 1, 120
    seed = mod(seed * 171, 30269)
    a = mod(seed, 400) + 1
    seed = mod(seed * 171, 30269)
    b = mod(seed, 400) + 1
    call add_arc(g, a, b)
  end do
  call tarjan(g, ncomp)
  sizes = 0
  do i = 1, g%n
    if (g%v(i)%comp <= 20) sizes(g%v(i)%comp) = sizes(g%v(i)%comp) + 1
  end do
  write (*, '("big: vertices ",i0,", components ",i0,", largest ",i0,", singletons ",i0)') &
       g%n, ncomp, maxval(count_sizes()), count(count_sizes() == 1)
  write (*, '("ring in one component: ",l1)') all(g%v(1:300)%comp == g%v(1)%comp)
  write (*, '("max out-degree ",i0)') maxval(g%v%nsucc)
contains
  function count_sizes() result(cs)
    integer :: cs(ncomp)
    integer :: j
    cs = 0
    do j = 1, g%n
      cs(g%v(j)%comp) = cs(g%v(j)%comp) + 1
    end do
  end function count_sizes
end program scc_demo
