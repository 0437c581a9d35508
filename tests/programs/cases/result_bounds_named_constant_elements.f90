! Result bounds and lengths made of elements of named constant arrays
! subscripted by the dummies (npts(order)), in external and module
! procedures, evaluated by the callee and by its callers.
module rule_sizes
  implicit none
  integer, parameter :: npts(4) = (/ 1, 2, 3, 5 /)
  integer, parameter :: counts(0:3) = (/ 1, 2, 4, 8 /), widths(3) = (/ 2, 4, 6 /)
contains
  function nodes(order) result(x)
    integer, intent(in) :: order
    real :: x(npts(order))
    integer :: i
    x = (/ (real(i) / npts(order), i = 1, npts(order)) /)
  end function nodes
  integer function node_count(order)
    integer, intent(in) :: order
    node_count = size(nodes(order))
  end function node_count
end module rule_sizes

function weights(order) result(w)
  use rule_sizes, only: counts
  integer, intent(in) :: order
  real :: w(counts(order), counts(3 - order))
  w = 1.0 / size(w)
end function weights

function label(k) result(s)
  use rule_sizes, only: widths
  integer, intent(in) :: k
  character(len=widths(k) + 1) :: s
  s = repeat('#', widths(k)) // '|'
end function label

program named_constant_bounds
  use rule_sizes, only: node_count
  implicit none
  interface
    function weights(order) result(w)
      use rule_sizes, only: counts
      integer, intent(in) :: order
      real :: w(counts(order), counts(3 - order))
    end function weights
    function label(k) result(s)
      use rule_sizes, only: widths
      integer, intent(in) :: k
      character(len=widths(k) + 1) :: s
    end function label
  end interface
  integer :: k
  k = 3
  write (*, '(a,4i3)') 'counts', (node_count(k), k = 1, 4)
  k = 2
  write (*, '(a,2i3,f8.4)') 'weights', shape(weights(k)), sum(weights(k))
  write (*, '(a,2i3)') 'weights0', shape(weights(k - 2))
  write (*, '(a,a,a,i3)') 'label ', label(k), label(k + 1), len(label(1))
end program named_constant_bounds
