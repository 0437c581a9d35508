! A module using the inner one, renaming one of its procedures; what it
! has by USE goes on to its own users.
module middle
  use inner, only: width, hits, weights, strike => hit, weight_sum
  integer :: rounds = 0
contains
  subroutine round()
    rounds = rounds + 1
    call strike(rounds)
    weights(rounds) = weights(rounds) * 10.0
  end subroutine
end module
