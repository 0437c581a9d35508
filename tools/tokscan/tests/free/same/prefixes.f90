elemental real function F(X)
  F = X
end
pure subroutine S
end
integer pure elemental function G(I)
end
pure elemental recursive subroutine T(A)
end
elemental function H(X) result(Y)
end
module M
contains
  elemental logical function P(C)
  end function
  elemental type(PT) function Q(C)
  end function
end module
