! A module that passes the functions on, one under another name.
module stats
  use series, only: series_t, holder, times => scaled, column, table, letters
  implicit none
contains
  real function total(s)
    type(series_t), intent(in) :: s
    total = sum(times(s, 1.0))
  end function
end module stats
