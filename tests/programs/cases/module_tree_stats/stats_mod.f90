! A module on top of both: PURE and ELEMENTAL helpers, a generic name
! shared by a function of each kind, and character results.
module stats_mod
  use kinds_base
  use tree_mod, only: tree, tree_sum, tree_size
  implicit none
  private
  public :: mean, label, clamp, circle_area, wp
  interface mean
    module procedure mean_tree, mean_vec, mean_int
  end interface
contains
  real(wp) function mean_tree(t)
    type(tree), intent(in) :: t
    mean_tree = tree_sum(t) / max(1, tree_size(t))
  end function mean_tree
  pure real(wp) function mean_vec(v)
    real(wp), intent(in) :: v(:)
    mean_vec = sum(v) / max(1, size(v))
  end function mean_vec
  pure real(wp) function mean_int(v)
    integer, intent(in) :: v(:)
    mean_int = real(sum(v), wp) / max(1, size(v))
  end function mean_int
  function label(prefix, n) result(s)
    character(len=*), intent(in) :: prefix
    integer, intent(in) :: n
    character(len=len_trim(prefix) + 6) :: s
    write (s, '(a,i6.6)') trim(prefix), n
  end function label
  elemental real(wp) function clamp(x, lo, hi)
    real(wp), intent(in) :: x, lo, hi
    clamp = min(max(x, lo), hi)
  end function clamp
  elemental real(wp) function circle_area(r)
    real(wp), intent(in) :: r
    circle_area = pi * r * r
  end function circle_area
end module stats_mod
