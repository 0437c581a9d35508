! A module whose procedures call those of joins and pass them on.
module labels
  use joins, only: join, quoted, spaced, framed, with_unit, unit_list
  implicit none
  private
  public :: join, quoted, spaced, framed, labelled, with_unit, unit_list
contains
  function labelled(key, value) result(r)
    character(*), intent(in) :: key, value
    character(len=len(key) + 2 + len(value) + 2) :: r
    r = key // '=' // quoted(value)
  end function
end module labels
