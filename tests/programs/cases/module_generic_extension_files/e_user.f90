module e_user
  use d_gen2
  use c_gen1, only: operator(==), hits
  use b_types, only: stack, bag, empty
  implicit none
  private
  public :: run_it, put, operator(==), stack, bag
  integer, save :: runs = 0
contains
  subroutine run_it(s, verbose)
    type(stack), intent(inout) :: s
    logical, intent(in), optional :: verbose
    runs = runs + 1
    call put(s, 3)
    call put(s, (/ 1.5d0, 2.5d0 /), times=2)
    if (present(verbose)) then
      if (verbose) print '(a)', describe(s, 10)
    end if
    print '(3f6.2)', top_items(s, 3)
    print '(l1,1x,l1)', s == s, s == empty
    hits(runs) = hits(runs) + s%top
    print '(3i4)', hits
  end subroutine
end module e_user
