! Result bounds and lengths with powers known at run time only (4**n,
! (k+1)**m, 2**(n-1), n**(-1)), evaluated by the callee and by its callers.
module power_bounds
  implicit none
contains
  recursive function quads(level) result(v)
    integer, intent(in) :: level
    integer :: v(4**level)
    integer :: q, j
    if (level == 0) then
      v = 1
      return
    end if
    q = 4**(level - 1)
    v(:q) = quads(level - 1)
    v(q+1:) = (/ (k_of(j, level), j = q + 1, 4**level) /)
  end function quads
  integer function k_of(i, level)
    integer, intent(in) :: i, level
    k_of = 10 * level + mod(i, 4)
  end function k_of
  function grid(k, m) result(g)
    integer, intent(in) :: k, m
    real :: g((k + 1)**m, 2**(m - 1))
    g = real(k * m)
  end function grid
  function stars(n) result(s)
    integer, intent(in) :: n
    character(len=2**n + 1) :: s
    s = repeat('*', len(s) - 1) // '|'
  end function stars
  function inverse_span(n) result(v)
    integer, intent(in) :: n
    integer :: v(3 + n**(-1))
    v = n
  end function inverse_span
end module power_bounds

program power_result_bounds
  use power_bounds
  implicit none
  integer :: lv
  real, allocatable :: g(:,:)
  lv = 2
  write (*, '(a,16i3)') 'quads', quads(lv)
  write (*, '(a,i3,i3)') 'size', size(quads(lv - 1)), size(quads(0))
  allocate(g(9, 2))
  g = grid(2, lv)
  write (*, '(a,2i3,f6.1)') 'grid', shape(grid(2, lv)), sum(g)
  write (*, '(a,3i3)') 'inverse', size(inverse_span(1)), size(inverse_span(lv)), size(inverse_span(-1))
  write (*, '(a,a,i4)') 'stars ', stars(lv + 1), len(stars(lv))
end program power_result_bounds
