module graph_algos
  use graph_types
  implicit none
contains
  subroutine dijkstra(g, src, dist, prev)
    type(graph), intent(in) :: g
    integer, intent(in) :: src
    real, intent(out) :: dist(:)
    integer, intent(out) :: prev(:)
    type(heap_item) :: h(4 * size(dist) * size(dist)), it
    logical :: done(size(dist))
    integer :: n, k, v
    dist = huge(1.0)
    prev = 0
    done = .false.
    dist(src) = 0.0
    n = 0
    call push(h, n, 0.0, src)
    do while (n > 0)
      it = pop(h, n)
      if (done(it%node)) cycle
      done(it%node) = .true.
      do k = 1, size(g%adj(it%node)%to)
        v = g%adj(it%node)%to(k)
        if (dist(it%node) + g%adj(it%node)%w(k) < dist(v)) then
          dist(v) = dist(it%node) + g%adj(it%node)%w(k)
          prev(v) = it%node
          call push(h, n, heap_item(dist(v), v))
        end if
      end do
    end do
  end subroutine dijkstra

  recursive function path_text(g, prev, v) result(s)
    type(graph), intent(in) :: g
    integer, intent(in) :: prev(:), v
    character(len=path_len(g, prev, v)) :: s
    if (prev(v) == 0) then
      s = trim(g%label(v))
    else
      s = path_text(g, prev, prev(v)) // '>' // trim(g%label(v))
    end if
  end function path_text

  pure integer function path_len(g, prev, v) result(n)
    type(graph), intent(in) :: g
    integer, intent(in) :: prev(:), v
    integer :: u
    n = len_trim(g%label(v))
    u = prev(v)
    do while (u /= 0)
      n = n + 1 + len_trim(g%label(u))
      u = prev(u)
    end do
  end function path_len

  function degrees(g) result(d)
    type(graph), intent(in) :: g
    integer :: d(size(g%adj))
    integer :: i
    do i = 1, size(g%adj)
      d(i) = size(g%adj(i)%to)
    end do
  end function degrees
end module graph_algos
