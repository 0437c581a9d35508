module graph_mod
  implicit none
  type vertex
    character(len=6) :: name
    integer, allocatable :: adj(:)
    integer :: nadj = 0
  end type vertex
  type graph
    type(vertex), allocatable :: v(:)
    integer :: n = 0
  end type graph
contains
  integer function add_vertex(g, nm) result(id)
    type(graph), intent(inout) :: g
    character(len=*), intent(in) :: nm
    type(vertex), allocatable :: tmp(:)
    if (.not. allocated(g%v)) allocate(g%v(2))
    if (g%n == size(g%v)) then
      allocate(tmp(g%n))
      tmp = g%v(1:g%n)
      deallocate(g%v)
      allocate(g%v(2 * g%n))
      g%v(1:g%n) = tmp
      deallocate(tmp)
    end if
    g%n = g%n + 1
    id = g%n
    g%v(id)%name = nm
    g%v(id)%nadj = 0
    allocate(g%v(id)%adj(1))
  end function add_vertex
  subroutine add_edge(g, a, b)
    type(graph), intent(inout) :: g
    integer, intent(in) :: a, b
    call push(g%v(a), b)
    call push(g%v(b), a)
  end subroutine add_edge
  subroutine push(x, k)
    type(vertex), intent(inout) :: x
    integer, intent(in) :: k
    integer, allocatable :: t(:)
    if (x%nadj == size(x%adj)) then
      allocate(t(2 * size(x%adj)))
      t(1:x%nadj) = x%adj(1:x%nadj)
      deallocate(x%adj)
      allocate(x%adj(size(t)))
      x%adj = t
    end if
    x%nadj = x%nadj + 1
    x%adj(x%nadj) = k
  end subroutine push
  recursive subroutine dfs(g, k, seen, order, m)
    type(graph), intent(in) :: g
    integer, intent(in) :: k
    logical, intent(inout) :: seen(:)
    integer, intent(inout) :: order(:), m
    integer :: j
    seen(k) = .true.
    m = m + 1
    order(m) = k
    do j = 1, g%v(k)%nadj
      if (.not. seen(g%v(k)%adj(j))) call dfs(g, g%v(k)%adj(j), seen, order, m)
    end do
  end subroutine dfs
  subroutine bfs(g, s, dist)
    type(graph), intent(in) :: g
    integer, intent(in) :: s
    integer, intent(out) :: dist(:)
    integer :: q(g%n), head, tail, k, j, w
    dist = -1
    dist(s) = 0
    q(1) = s; head = 1; tail = 1
    do while (head <= tail)
      k = q(head); head = head + 1
      do j = 1, g%v(k)%nadj
        w = g%v(k)%adj(j)
        if (dist(w) < 0) then
          dist(w) = dist(k) + 1
          tail = tail + 1
          q(tail) = w
        end if
      end do
    end do
  end subroutine bfs
end module graph_mod

program user_ptr_graph
  use graph_mod
  implicit none
  type(graph) :: g, copy
  character(len=6) :: names(7) = (/ 'ams   ', 'berlin', 'cairo ', 'delhi ', 'essen ', 'faro  ', 'genoa ' /)
  integer :: ids(7), i, m
  integer, allocatable :: order(:), dist(:)
  logical, allocatable :: seen(:)
  do i = 1, 7
    ids(i) = add_vertex(g, trim(names(i)))
  end do
  call add_edge(g, 1, 2); call add_edge(g, 1, 5); call add_edge(g, 2, 3)
  call add_edge(g, 3, 4); call add_edge(g, 5, 6); call add_edge(g, 6, 3)
  call add_edge(g, 2, 6); call add_edge(g, 2, 5)
  write(*,'(a,i3,i3)') 'n/cap', g%n, size(g%v)
  do i = 1, g%n
    write(*,'(a6,i3,":",8i3)') g%v(i)%name, g%v(i)%nadj, g%v(i)%adj(1:g%v(i)%nadj)
  end do
  allocate(order(g%n), seen(g%n), dist(g%n))
  seen = .false.; m = 0
  call dfs(g, 1, seen, order, m)
  write(*,'(a,8(1x,a))') 'dfs', (trim(g%v(order(i))%name), i = 1, m)
  write(*,'(a,7l2)') 'seen', seen
  call bfs(g, 4, dist)
  write(*,'(a,7i3)') 'dist', dist
  copy = g
  call add_edge(copy, 7, 4)
  call bfs(copy, 4, dist)
  write(*,'(a,7i3)') 'dist copy', dist
  write(*,'(a,2i3)') 'orig genoa/delhi', g%v(7)%nadj, g%v(4)%nadj
  write(*,'(a,2i3)') 'copy genoa/delhi', copy%v(7)%nadj, copy%v(4)%nadj
end program user_ptr_graph
