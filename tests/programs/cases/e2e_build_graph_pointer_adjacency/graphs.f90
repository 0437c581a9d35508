! Directed graphs as adjacency lists held in POINTER arrays that grow.
module graphs
  implicit none
  private
  type, public :: vertex
    character(len=6) :: name = ' '
    integer, pointer :: out(:) => null()
    integer :: nout = 0
  end type vertex
  type, public :: graph
    type(vertex), pointer :: v(:) => null()
    integer :: n = 0
  end type graph
  public :: add_vertex, add_edge, bfs, topo_order, free_graph, index_of
contains
  integer function index_of(g, name)
    type(graph), intent(in) :: g
    character(len=*), intent(in) :: name
    integer :: i
    index_of = 0
    do i = 1, g%n
      if (g%v(i)%name == name) then
        index_of = i
        return
      end if
    end do
  end function index_of
  subroutine add_vertex(g, name)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: name
    type(vertex), pointer :: bigger(:)
    integer :: i
    if (index_of(g, name) /= 0) return
    if (.not. associated(g%v)) allocate (g%v(2))
    if (g%n == size(g%v)) then
      allocate (bigger(2 * size(g%v)))
      do i = 1, g%n
        bigger(i)%name = g%v(i)%name
        bigger(i)%nout = g%v(i)%nout
        bigger(i)%out => g%v(i)%out
      end do
      deallocate (g%v)
      g%v => bigger
    end if
    g%n = g%n + 1
    g%v(g%n)%name = name
  end subroutine add_vertex
  subroutine add_edge(g, a, b)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: a, b
    integer :: ia, ib
    integer, pointer :: t(:)
    call add_vertex(g, a)
    call add_vertex(g, b)
    ia = index_of(g, a)
    ib = index_of(g, b)
    with: if (.true.) then
      if (.not. associated(g%v(ia)%out)) allocate (g%v(ia)%out(1))
      if (g%v(ia)%nout == size(g%v(ia)%out)) then
        allocate (t(2 * size(g%v(ia)%out)))
        t(1:g%v(ia)%nout) = g%v(ia)%out(1:g%v(ia)%nout)
        deallocate (g%v(ia)%out)
        g%v(ia)%out => t
      end if
    end if with
    g%v(ia)%nout = g%v(ia)%nout + 1
    g%v(ia)%out(g%v(ia)%nout) = ib
  end subroutine add_edge
  ! Breadth-first distances from vertex s (-1: not reached).
  function bfs(g, s) result(dist)
    type(graph), intent(in) :: g
    integer, intent(in) :: s
    integer :: dist(g%n)
    integer :: queue(g%n), head, tail, u, k, w
    dist = -1
    dist(s) = 0
    queue(1) = s
    head = 1
    tail = 1
    do while (head <= tail)
      u = queue(head)
      head = head + 1
      do k = 1, g%v(u)%nout
        w = g%v(u)%out(k)
        if (dist(w) < 0) then
          dist(w) = dist(u) + 1
          tail = tail + 1
          queue(tail) = w
        end if
      end do
    end do
  end function bfs
  ! Kahn's order; ok is false when a cycle remains.
  subroutine topo_order(g, order, ok)
    type(graph), intent(in) :: g
    integer, intent(out) :: order(:)
    logical, intent(out) :: ok
    integer :: indeg(g%n), i, k, n, u
    logical :: done(g%n)
    indeg = 0
    do i = 1, g%n
      do k = 1, g%v(i)%nout
        indeg(g%v(i)%out(k)) = indeg(g%v(i)%out(k)) + 1
      end do
    end do
    done = .false.
    n = 0
    do
      if (.not. any(indeg == 0 .and. .not. done)) exit
      u = minloc(indeg, 1, mask=.not. done)
      if (indeg(u) /= 0) exit
      done(u) = .true.
      n = n + 1
      order(n) = u
      do k = 1, g%v(u)%nout
        indeg(g%v(u)%out(k)) = indeg(g%v(u)%out(k)) - 1
      end do
    end do
    ok = n == g%n
    if (n < size(order)) order(n+1:) = 0
  end subroutine topo_order
  subroutine free_graph(g)
    type(graph), intent(inout) :: g
    integer :: i
    do i = 1, g%n
      if (associated(g%v(i)%out)) deallocate (g%v(i)%out)
    end do
    if (associated(g%v)) deallocate (g%v)
    g%n = 0
  end subroutine free_graph
end module graphs
