module dep_graph
  implicit none
  private
  public :: graph, node, edge, add_edge, node_id, topo_order, find_cycle, free_graph, list_deps

  integer, parameter :: name_len = 12

  type edge
    integer :: to = 0
    type(edge), pointer :: next => null()
  end type edge

  type node
    character(len=name_len) :: name = ' '
    integer :: indeg = 0
    type(edge), pointer :: out => null()
  end type node

  type graph
    integer :: n = 0
    type(node), pointer :: nodes(:) => null()
  end type graph

contains

  integer function node_id(g, name) result(id)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: name
    type(node), pointer :: bigger(:)
    integer :: i
    do i = 1, g%n
      if (g%nodes(i)%name == name) then
        id = i
        return
      end if
    end do
    if (.not. associated(g%nodes)) then
      allocate (g%nodes(2))
    else if (g%n == size(g%nodes)) then
      allocate (bigger(2 * size(g%nodes)))
      bigger(1:g%n) = g%nodes(1:g%n)   ! edge lists are shared, not copied
      deallocate (g%nodes)
      g%nodes => bigger
    end if
    g%n = g%n + 1
    g%nodes(g%n)%name = name
    id = g%n
  end function node_id

  subroutine add_edge(g, from, to)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: from, to
    integer :: a, b
    type(edge), pointer :: e
    a = node_id(g, from)
    b = node_id(g, to)
    e => g%nodes(a)%out
    do while (associated(e))
      if (e%to == b) return      ! duplicate edge
      e => e%next
    end do
    allocate (e)
    e%to = b
    e%next => g%nodes(a)%out
    g%nodes(a)%out => e
    g%nodes(b)%indeg = g%nodes(b)%indeg + 1
  end subroutine add_edge

  ! Kahn's algorithm; ties broken by name so the order is unique
  subroutine topo_order(g, order, count)
    type(graph), intent(in) :: g
    integer, intent(out) :: order(:)
    integer, intent(out) :: count
    integer :: indeg(g%n), best, i
    logical :: done(g%n)
    type(edge), pointer :: e
    indeg = g%nodes(1:g%n)%indeg
    done = .false.
    count = 0
    do
      best = 0
      do i = 1, g%n
        if (done(i) .or. indeg(i) /= 0) cycle
        if (best == 0) then
          best = i
        else if (llt(g%nodes(i)%name, g%nodes(best)%name)) then
          best = i
        end if
      end do
      if (best == 0) exit
      done(best) = .true.
      count = count + 1
      order(count) = best
      e => g%nodes(best)%out
      do while (associated(e))
        indeg(e%to) = indeg(e%to) - 1
        e => e%next
      end do
    end do
  end subroutine topo_order

  ! depth-first search with colours; returns one cycle as a path
  subroutine find_cycle(g, path, plen)
    type(graph), intent(in) :: g
    integer, intent(out) :: path(:)
    integer, intent(out) :: plen
    integer :: colour(g%n), stack(g%n), s, depth
    plen = 0
    colour = 0
    depth = 0
    do s = 1, g%n
      if (colour(s) == 0) call visit(s)
      if (plen > 0) return
    end do
  contains
    recursive subroutine visit(v)
      integer, intent(in) :: v
      type(edge), pointer :: e
      integer :: k
      colour(v) = 1
      depth = depth + 1
      stack(depth) = v
      e => g%nodes(v)%out
      do while (associated(e) .and. plen == 0)
        if (colour(e%to) == 1) then
          do k = depth, 1, -1
            if (stack(k) == e%to) exit
          end do
          plen = depth - k + 1
          path(1:plen) = stack(k:depth)
        else if (colour(e%to) == 0) then
          call visit(e%to)
        end if
        e => e%next
      end do
      colour(v) = 2
      depth = depth - 1
    end subroutine visit
  end subroutine find_cycle

  subroutine list_deps(g, name)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: name
    integer :: i, k
    type(edge), pointer :: e
    character(len=200) :: line
    i = node_id(g, name)
    line = trim(name) // ' ->'
    k = 0
    e => g%nodes(i)%out
    do while (associated(e))
      line = trim(line) // ' ' // g%nodes(e%to)%name
      k = k + 1
      e => e%next
    end do
    write (*, '(a,"  (",i0,")")') trim(line), k
  end subroutine list_deps

  subroutine free_graph(g)
    type(graph), intent(inout) :: g
    type(edge), pointer :: e, nxt
    integer :: i
    if (.not. associated(g%nodes)) return
    do i = 1, g%n
      e => g%nodes(i)%out
      do while (associated(e))
        nxt => e%next
        deallocate (e)
        e => nxt
      end do
    end do
    deallocate (g%nodes)
    g%n = 0
  end subroutine free_graph
end module dep_graph

program make_order
  use dep_graph
  implicit none
  type(graph) :: g
  character(len=80) :: line
  character(len=12) :: cmd, a, b
  integer :: ios, order(64), count, path(64), plen, i, lineno

  lineno = 0
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    lineno = lineno + 1
    line = adjustl(line)
    if (len_trim(line) == 0 .or. line(1:1) == '#') cycle
    a = ' '; b = ' '
    read (line, *, iostat=ios) cmd
    select case (cmd)
    case ('dep', 'DEP')
      read (line, *, iostat=ios) cmd, a, b
      if (ios /= 0) then
        write (*, '("line ",i0,": dep needs two names")') lineno
        cycle
      end if
      call add_edge(g, b, a)      ! b must come before a
    case ('show')
      read (line, *) cmd, a
      call list_deps(g, trim(a))
    case ('order')
      call topo_order(g, order, count)
      write (*, '("order:",64(1x,a))') (trim(g%nodes(order(i))%name), i = 1, count)
      if (count < g%n) then
        call find_cycle(g, path, plen)
        write (*, '("cycle:",64(1x,a))') (trim(g%nodes(path(i))%name), i = 1, plen), &
             trim(g%nodes(path(1))%name)
      end if
    case ('reset')
      call free_graph(g)
      write (*, '("reset, nodes=",i0," associated=",l1)') g%n, associated(g%nodes)
    case ('stop')
      exit
    case default
      write (*, '("line ",i0,": unknown command ''",a,"''")') lineno, trim(cmd)
    end select
  end do
  write (*, '("nodes at end: ",i0)') g%n
end program make_order
