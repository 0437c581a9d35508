module digraph
  implicit none
  private
  public :: vertex_t, graph_t, add_arc, tarjan, grow_vertices, condensed_arcs

  type vertex_t
    integer, pointer :: succ(:) => null()
    integer :: nsucc = 0
    integer :: index = -1, low = 0, comp = 0
    logical :: on_stack = .false.
  end type vertex_t

  type graph_t
    type(vertex_t), pointer :: v(:) => null()
    integer :: n = 0
  end type graph_t

contains

  subroutine grow_vertices(g, n)
    type(graph_t), intent(inout) :: g
    integer, intent(in) :: n
    type(vertex_t), pointer :: nv(:)
    if (n <= g%n) return
    allocate (nv(n))
    if (associated(g%v)) then
      nv(1:g%n) = g%v(1:g%n)
      deallocate (g%v)
    end if
    g%v => nv
    g%n = n
  end subroutine grow_vertices

  subroutine add_arc(g, a, b)
    type(graph_t), intent(inout) :: g
    integer, intent(in) :: a, b
    integer, pointer :: bigger(:)
    call grow_vertices(g, max(a, b))
    if (.not. associated(g%v(a)%succ)) allocate (g%v(a)%succ(2))
    if (g%v(a)%nsucc == size(g%v(a)%succ)) then
      allocate (bigger(2 * size(g%v(a)%succ)))
      bigger(1:g%v(a)%nsucc) = g%v(a)%succ(1:g%v(a)%nsucc)
      deallocate (g%v(a)%succ)
      g%v(a)%succ => bigger
    end if
    g%v(a)%nsucc = g%v(a)%nsucc + 1
    g%v(a)%succ(g%v(a)%nsucc) = b
  end subroutine add_arc

  subroutine tarjan(g, ncomp)
    type(graph_t), intent(inout) :: g
    integer, intent(out) :: ncomp
    integer :: stack(g%n), sp, counter, i
    sp = 0; counter = 0; ncomp = 0
    g%v%index = -1
    g%v%on_stack = .false.
    do i = 1, g%n
      if (g%v(i)%index < 0) call strong(i)
    end do
  contains
    recursive subroutine strong(u)
      integer, intent(in) :: u
      integer :: k, w
      g%v(u)%index = counter
      g%v(u)%low = counter
      counter = counter + 1
      sp = sp + 1
      stack(sp) = u
      g%v(u)%on_stack = .true.
      do k = 1, g%v(u)%nsucc
        w = g%v(u)%succ(k)
        if (g%v(w)%index < 0) then
          call strong(w)
          g%v(u)%low = min(g%v(u)%low, g%v(w)%low)
        else if (g%v(w)%on_stack) then
          g%v(u)%low = min(g%v(u)%low, g%v(w)%index)
        end if
      end do
      if (g%v(u)%low == g%v(u)%index) then
        ncomp = ncomp + 1
        do
          w = stack(sp)
          sp = sp - 1
          g%v(w)%on_stack = .false.
          g%v(w)%comp = ncomp
          if (w == u) exit
        end do
      end if
    end subroutine strong
  end subroutine tarjan

  integer function condensed_arcs(g, ncomp) result(m)
    type(graph_t), intent(in) :: g
    integer, intent(in) :: ncomp
    logical :: seen(ncomp, ncomp)
    integer :: u, k, cu, cw
    seen = .false.
    do u = 1, g%n
      cu = g%v(u)%comp
      do k = 1, g%v(u)%nsucc
        cw = g%v(g%v(u)%succ(k))%comp
        if (cu /= cw) seen(cu, cw) = .true.
      end do
    end do
    m = count(seen)
  end function condensed_arcs
end module digraph
